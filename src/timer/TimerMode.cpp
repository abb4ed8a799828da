#include "timer/TimerMode.h"

#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "timer/TimerWindow.h"

namespace timer {
namespace {
TimerMode gMode = TimerMode::None;
}  // namespace

TimerMode CurrentMode() {
  return gMode;
}
void SetCurrentMode(TimerMode mode) {
  gMode = mode;
}

TimerWindow& WindowInUse() {
  if (gMode == TimerMode::Countdown) return countdownWindow();
  return countUpWindow();
}

TimerWindow* WindowInUseIfLoaded() {
  if (gMode == TimerMode::Countdown) return countdownWindowIfLoaded();
  return countUpWindowIfLoaded();
}

TimerWindow* RunningTimer() {
  TimerWindow* window = WindowInUseIfLoaded();
  return window != nullptr && window->Visible() ? window : nullptr;
}

}  // namespace timer
