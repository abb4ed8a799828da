// The forms' timers on Windows, on the core's drift-free tick schedule (forms::TickSchedule) on the
// performance counter: a late tick never pushes back the ones after it (a stalled program catches
// up at once, then stays on its grid).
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
#include <thread>

#include "forms/TickSchedule.h"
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
  void Arm();
  void Wait();

  HWND window_;
  UINT dueMessage_;
  HANDLE waitable_ = nullptr;
  HANDLE stop_ = nullptr;
  bool highResolution_ = false;
  bool coarsePeriodRaised_ = false;
  forms::TickSchedule schedule_;
  std::atomic<bool> messagePending_{false};
  std::thread waiter_;
};

}  // namespace win32
