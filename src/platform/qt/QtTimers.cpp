#include "platform/qt/QtTimers.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <utility>

#if defined(__linux__)
#include <sys/timerfd.h>
#include <unistd.h>

#include <ctime>
#endif

#include "forms/Timer.h"

namespace qtplatform {

Alarm::Alarm(QObject* parent) : QObject(parent) {
  // QTimer counts whole milliseconds: with it a tick may come up to a millisecond after its time.
  // It rings where the kernel timer cannot.
  fallback_ = new QTimer(this);
  fallback_->setSingleShot(true);
  fallback_->setTimerType(Qt::PreciseTimer);
  connect(fallback_, &QTimer::timeout, this, [this] { Ring(); });
#if defined(__linux__)
  // steady_clock is CLOCK_MONOTONIC, so due times are handed to the kernel as they are.
  kernelTimer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (kernelTimer_ >= 0) {
    kernelNotice_ = new QSocketNotifier(kernelTimer_, QSocketNotifier::Read, this);
    connect(kernelNotice_, &QSocketNotifier::activated, this, [this] {
      // Read, so that the timer stops being readable until it rings again.
      std::uint64_t rings = 0;
      if (read(kernelTimer_, &rings, sizeof rings) == sizeof rings) Ring();
    });
  }
#endif
}

Alarm::~Alarm() {
#if defined(__linux__)
  if (kernelTimer_ >= 0) {
    delete kernelNotice_;
    close(kernelTimer_);
  }
#endif
}

void Alarm::Set(SteadyClock::time_point due) {
#if defined(__linux__)
  if (kernelTimer_ >= 0) {
    // A due time already past (or the clock's very start) still rings: at once.
    const auto ns = std::max<std::int64_t>(
        1, std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count());
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    if (timerfd_settime(kernelTimer_, TFD_TIMER_ABSTIME, &when, nullptr) == 0) return;
  }
#endif
  // Rounded up, so that a tick never comes before its time; a due time already past gives 0 ms,
  // which rings on the next pass of the event loop.
  const auto waitMs =
      std::chrono::ceil<std::chrono::milliseconds>(due - SteadyClock::now()).count();
  fallback_->start(static_cast<int>(std::clamp<std::int64_t>(waitMs, 0, 1 << 30)));
}

void Alarm::Cancel() {
  fallback_->stop();
#if defined(__linux__)
  if (kernelTimer_ >= 0) {
    // Disarmed; a ring not yet read is forgotten with it (the read then finds nothing).
    const itimerspec never{};
    timerfd_settime(kernelTimer_, 0, &never, nullptr);
  }
#endif
}

void Alarm::Ring() {
  if (onRing) onRing();
}

TimerScheduler::~TimerScheduler() {
  // The alarms are children of this object and go with it.
  schedules_.clear();
}

void TimerScheduler::Start(forms::Timer& timer) {
  Stop(timer);
  Schedule schedule;
  schedule.enabledAt = Clock::now();
  schedule.interval = std::chrono::milliseconds(std::max(1, timer.Interval()));
  schedule.alarm = new Alarm(this);
  Alarm* alarm = schedule.alarm;
  forms::Timer* key = &timer;
  alarm->onRing = [this, key, alarm] { OnAlarm(key, alarm); };
  alarm->Set(schedule.enabledAt + schedule.interval);
  schedules_[key] = schedule;
}

void TimerScheduler::Stop(forms::Timer& timer) {
  const auto it = schedules_.find(&timer);
  if (it == schedules_.end()) return;
  Alarm* alarm = it->second.alarm;
  schedules_.erase(it);
  alarm->Cancel();
  // The alarm may be the one ringing right now: it goes once the ring is over.
  alarm->deleteLater();
}

void TimerScheduler::OnAlarm(forms::Timer* timer, Alarm* alarm) {
  const auto it = schedules_.find(timer);
  // A stale alarm of a timer that was stopped (and maybe started again with a new alarm).
  if (it == schedules_.end() || it->second.alarm != alarm) return;
  Schedule& schedule = it->second;
  ++schedule.ticksDone;
  alarm->Set(schedule.enabledAt + (schedule.ticksDone + 1) * schedule.interval);
  // The tick may stop or destroy the timer and this schedule: nothing is touched after it.
  timer->Fire();
}

}  // namespace qtplatform
