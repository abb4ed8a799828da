// The count-up window: a stopwatch from 00:00, once a second, with no end.
#pragma once

#include "timer/TimerWindow.h"

namespace timer {

class CountUpWindow : public TimerWindow {
 public:
  CountUpWindow();

  void Tick() override;

 protected:
  void OnLoad() override;
};

CountUpWindow& countUpWindow();
CountUpWindow* countUpWindowIfLoaded();

// Discards both timer windows without running their handlers (program end, tests).
void DiscardTimerWindows();

}  // namespace timer
