// The forms' timers on Windows, on a drift-free schedule: tick n of a timer enabled at T falls due
// at T + n × interval on the performance counter, so a late tick never pushes back the ones after
// it (a stalled program catches up at once, then stays on its grid).
//
// One waitable timer, set to the earliest tick due, wakes a small waiting thread, which posts a
// message to the program's message window; the tick then runs on the user-interface thread in
// whatever message loop is running (also inside a message box or a menu). The waitable timer is a
// high-resolution one where the system has them (Windows 10 1803 and later); elsewhere it is the
// ordinary kind, with the system's timer resolution raised to 1 ms while timers run.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <thread>

#include "forms/Timer.h"

namespace win32 {

class TimerScheduler {
 public:
  // Ticks arrive as `dueMessage` posted to `window`; the window procedure calls OnDue.
  TimerScheduler(HWND window, UINT dueMessage);
  ~TimerScheduler();
  TimerScheduler(const TimerScheduler&) = delete;
  TimerScheduler& operator=(const TimerScheduler&) = delete;

  void Start(forms::Timer& timer);
  void Stop(forms::Timer& timer);
  // Runs the earliest tick that is due (one per message, so input is never starved) and sets
  // the waitable timer for the next.
  void OnDue();

  bool HighResolution() const { return highResolution_; }

  // Microseconds on the performance counter.
  static std::int64_t NowMicroseconds();

 private:
  struct Schedule {
    std::int64_t enabledAt = 0;  // microseconds
    std::int64_t interval = 0;
    std::int64_t ticksDone = 0;
    std::int64_t NextDue() const { return enabledAt + (ticksDone + 1) * interval; }
  };
  void Arm();
  void Wait();

  HWND window_;
  UINT dueMessage_;
  HANDLE waitable_ = nullptr;
  HANDLE stop_ = nullptr;
  bool highResolution_ = false;
  bool coarsePeriodRaised_ = false;
  std::map<forms::Timer*, Schedule> schedules_;
  std::atomic<bool> messagePending_{false};
  std::thread waiter_;
};

}  // namespace win32
