// The timers of a run: the countdown and the count-up window, which of them the tray commands act
// on, what the next start counts, and what the windows need from the program around them.
#pragma once

#include <optional>

#include "forms/Form.h"
#include "timer/TalkLength.h"
#include "timer/TimerWindow.h"

namespace popup {
class Reminder;
}

namespace timer {

class CountdownWindow;
class CountUpWindow;

// Which timer window the tray commands act on. Each start sets it; nothing resets it, so after a
// stop the commands still act on the window of the last start.
enum class TimerMode { None, Countdown, CountUp };

class Timers {
 public:
  // The reminder is the one the windows raise at time-up; `links` what they ask of the program.
  Timers(popup::Reminder& reminder, TimerWindowLinks links);
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  TimerMode Mode() const { return mode_; }
  void SetMode(TimerMode mode) { mode_ = mode; }

  // The talk length that a countdown window counts down from when it loads; the setup window
  // hands it over before each start. Without one (nullopt) the window shows 00:00 and does not
  // count.
  const std::optional<TalkLength>& LengthToCount() const { return lengthToCount_; }
  void SetLengthToCount(std::optional<TalkLength> length) { lengthToCount_ = length; }
  // The length typed when the count-up started, in seconds; nullopt when it was not a length.
  std::optional<int> CountUpTarget() const { return countUpTarget_; }
  void SetCountUpTarget(std::optional<int> seconds) { countUpTarget_ = seconds; }

  const TimerWindowLinks& Links() const { return links_; }
  popup::Reminder& Reminder() { return reminder_; }

  CountdownWindow& Countdown();
  CountdownWindow* CountdownIfLoaded() const;
  CountUpWindow& CountUp();
  CountUpWindow* CountUpIfLoaded() const;

  // The window the tray commands act on: the countdown window in countdown mode, the count-up
  // window otherwise (also before any start). A window that is not loaded is loaded, hidden.
  TimerWindow& WindowInUse();
  // The same window if it is loaded; nullptr otherwise.
  TimerWindow* WindowInUseIfLoaded() const;
  // The window of the timer that runs: the window in use, loaded and on screen (its digits may be
  // hidden, or paused); nullptr before a start, after a stop, and while a command has only loaded
  // it hidden.
  TimerWindow* RunningTimer() const;
  // Ends the timer of the window in use: the window unloads (its handlers run) if it is loaded.
  void EndWindowInUse();

  // Discards both timer windows without running their handlers (program end).
  void Discard();

 private:
  popup::Reminder& reminder_;
  TimerWindowLinks links_;
  TimerMode mode_ = TimerMode::None;
  std::optional<TalkLength> lengthToCount_;
  std::optional<int> countUpTarget_;
  forms::FormSlot<CountdownWindow> countdown_;
  forms::FormSlot<CountUpWindow> countUp_;
};

}  // namespace timer
