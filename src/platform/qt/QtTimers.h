// Timer ticks for the forms run-time on Qt's event loop.
//
// Implemented features:
//  [X] The ticks fall due on the core's schedule (forms::TickSchedule) on the monotonic clock, so a
//      late tick does not push back the ones after it.
//  [X] Each tick rings at its due time to the nanosecond (a Linux timerfd watched by the event
//      loop), not at the next whole millisecond after it; where the timerfd cannot be made or set,
//      a single-shot precise QTimer rings at the first whole millisecond not before it.
//  [X] After a stall the missed ticks come one after another, each through the event loop.
//  [X] A timer stopped or destroyed inside its own tick is never touched again.
#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>

#include "forms/TickSchedule.h"

class QSocketNotifier;
class QTimer;

namespace forms {
class Timer;
}

namespace qtplatform {

using SteadyClock = std::chrono::steady_clock;

// Rings once at the time it is set for, through the event loop: at once if that time has passed.
class Alarm : public QObject {
 public:
  explicit Alarm(QObject* parent);
  ~Alarm() override;

  std::function<void()> onRing;

  void Set(SteadyClock::time_point due);
  void Cancel();
  // Whether it rings at its exact time (a kernel timer) rather than a whole millisecond after.
  bool Exact() const { return kernelTimer_ >= 0; }

 private:
  void Ring();

  int kernelTimer_ = -1;  // a timerfd, or -1
  QSocketNotifier* kernelNotice_ = nullptr;
  QTimer* fallback_ = nullptr;
};

// Fires the forms' timers on the core's tick schedule, waking with one alarm at the earliest due.
class TimerScheduler : public QObject {
 public:
  using Clock = SteadyClock;

  TimerScheduler() = default;
  ~TimerScheduler() override;

  void Start(forms::Timer& timer);
  void Stop(forms::Timer& timer);

 private:
  void Arm();
  void OnAlarm();

  forms::TickSchedule schedule_;
  Alarm* alarm_ = nullptr;  // made at the first start, a child of this object
};

}  // namespace qtplatform
