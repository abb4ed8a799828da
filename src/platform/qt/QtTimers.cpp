#include "platform/qt/QtTimers.h"

#include <QTimer>
#include <algorithm>

#include "forms/Timer.h"

namespace qtplatform {

TimerScheduler::~TimerScheduler() {
  // The alarms are children of this object and go with it.
  schedules_.clear();
}

void TimerScheduler::Start(forms::Timer& timer) {
  Stop(timer);
  Schedule schedule;
  schedule.enabledAt = Clock::now();
  schedule.interval = std::chrono::milliseconds(std::max(1, timer.Interval()));
  schedule.alarm = new QTimer(this);
  schedule.alarm->setSingleShot(true);
  schedule.alarm->setTimerType(Qt::PreciseTimer);
  QTimer* alarm = schedule.alarm;
  forms::Timer* key = &timer;
  connect(alarm, &QTimer::timeout, this, [this, key, alarm] { OnAlarm(key, alarm); });
  Arm(*alarm, schedule.enabledAt + schedule.interval);
  schedules_[key] = schedule;
}

void TimerScheduler::Stop(forms::Timer& timer) {
  const auto it = schedules_.find(&timer);
  if (it == schedules_.end()) return;
  QTimer* alarm = it->second.alarm;
  schedules_.erase(it);
  alarm->stop();
  // The alarm may be the one whose timeout is being delivered right now.
  alarm->disconnect(this);
  alarm->deleteLater();
}

void TimerScheduler::OnAlarm(forms::Timer* timer, QTimer* alarm) {
  const auto it = schedules_.find(timer);
  // A stale alarm of a timer that was stopped (and maybe started again with a new alarm).
  if (it == schedules_.end() || it->second.alarm != alarm) return;
  Schedule& schedule = it->second;
  ++schedule.ticksDone;
  Arm(*alarm, schedule.enabledAt + (schedule.ticksDone + 1) * schedule.interval);
  // The tick may stop or destroy the timer and this schedule: nothing is touched after it.
  timer->Fire();
}

void TimerScheduler::Arm(QTimer& alarm, Clock::time_point due) {
  const auto wait = due - Clock::now();
  // Round up, so that a tick never comes before its time; a due time already past gives 0 ms,
  // which runs the tick on the next pass of the event loop.
  const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  alarm.start(static_cast<int>(std::clamp<std::int64_t>(waitMs, 0, 1 << 30)));
}

}  // namespace qtplatform
