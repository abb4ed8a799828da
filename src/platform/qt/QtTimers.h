// Timer ticks for the forms run-time on Qt's event loop.
//
// Implemented features:
//  [X] Tick n of a timer falls due at enable time + n x interval on the monotonic clock, so a late
//      tick does not push back the ones after it.
//  [X] One single-shot precise QTimer per running timer, re-armed for the next due time.
//  [X] After a stall the missed ticks come one after another, each through the event loop.
//  [X] A timer stopped or destroyed inside its own tick is never touched again.
#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>
#include <unordered_map>

class QTimer;

namespace forms {
class Timer;
}

namespace qtplatform {

class TimerScheduler : public QObject {
 public:
  using Clock = std::chrono::steady_clock;

  TimerScheduler() = default;
  ~TimerScheduler() override;

  void Start(forms::Timer& timer);
  void Stop(forms::Timer& timer);

 private:
  struct Schedule {
    QTimer* alarm = nullptr;
    Clock::time_point enabledAt;
    Clock::duration interval{};
    std::int64_t ticksDone = 0;
  };

  void OnAlarm(forms::Timer* timer, QTimer* alarm);
  static void Arm(QTimer& alarm, Clock::time_point due);

  std::unordered_map<forms::Timer*, Schedule> schedules_;
};

}  // namespace qtplatform
