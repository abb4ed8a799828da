#include "timer/TimerMode.h"

#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"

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

}  // namespace timer
