#include "platform/qt/QtTimers.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>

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

namespace {

forms::TickSchedule::Time Now() {
  return SteadyClock::now().time_since_epoch();
}

}  // namespace

// The alarm is a child of this object and goes with it.
TimerScheduler::~TimerScheduler() = default;

void TimerScheduler::Start(forms::Timer& timer) {
  schedule_.Start(timer, Now());
  Arm();
}

void TimerScheduler::Stop(forms::Timer& timer) {
  schedule_.Stop(timer);
  Arm();
}

void TimerScheduler::Arm() {
  const auto due = schedule_.EarliestDue();
  if (!due) {
    if (alarm_ != nullptr) alarm_->Cancel();
    return;
  }
  if (alarm_ == nullptr) {
    alarm_ = new Alarm(this);
    alarm_->onRing = [this] { OnAlarm(); };
  }
  alarm_->Set(SteadyClock::time_point(std::chrono::duration_cast<SteadyClock::duration>(*due)));
}

void TimerScheduler::OnAlarm() {
  // One tick per ring: a due time already past rings again at once, through the event loop.
  const auto tick = schedule_.TakeDue(Now());
  Arm();
  // The tick may stop or destroy the timer, or others: nothing is touched after it.
  if (tick) tick->timer->Fire();
}

}  // namespace qtplatform
