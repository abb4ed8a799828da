// When the ticks of the running timers fall due, for a backend to wake at and fire.
//
// Tick n of a timer started at T falls due at T + n x interval, so a late tick never pushes back
// the ones after it: after a stall the missed ticks come one after another, then the timer is on
// its grid again. Ticks due at the same moment come in the order they were scheduled (the timer's
// start or its previous tick). Times are on the backend's monotonic clock, from any fixed start.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace forms {

class Timer;

class TickSchedule {
 public:
  using Time = std::chrono::nanoseconds;

  struct Tick {
    Timer* timer;
    Time due;
  };

  // Starts (or starts again) `timer` at `now`: its first tick falls due one interval later.
  void Start(Timer& timer, Time now);
  void Stop(const Timer& timer);
  bool Running(const Timer& timer) const { return entries_.count(&timer) != 0; }

  // The earliest time a tick falls due; none while no timer runs.
  std::optional<Time> EarliestDue() const;
  // Counts as done and hands back the tick that comes first among those due at or before `now`;
  // none when nothing is due. The caller fires it, one tick per call, so that a tick that stops
  // or starts timers is heard before the next is chosen.
  std::optional<Tick> TakeDue(Time now);

 private:
  struct Entry {
    Timer* timer;
    Time enabledAt;
    Time interval;
    std::int64_t ticksDone = 0;
    std::uint64_t order = 0;  // when its next tick was scheduled, for ties
    Time NextDue() const { return enabledAt + (ticksDone + 1) * interval; }
  };

  std::map<const Timer*, Entry> entries_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace forms
