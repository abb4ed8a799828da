// The countdown window: counts the talk length down to 00:00 once a second, then raises the
// reminder and hides its digits.
#pragma once

#include <optional>

#include "timer/TimerWindow.h"

namespace timer {

constexpr const char* kTimeUpMessage = "您的演讲时间已到,请注意控制演讲时间!";

class CountdownWindow : public TimerWindow {
 public:
  CountdownWindow();

  // True from load until the tick that reaches time-up.
  bool Running = false;

  void Tick() override;
  void TimeUp();

 protected:
  void OnLoad() override;
};

CountdownWindow& countdownWindow();
CountdownWindow* countdownWindowIfLoaded();

// The talk length in minutes that a countdown window counts down from when it loads; the setup
// window hands it over before each start. Without one (nullopt) the window shows 00:00 and does
// not count.
void SetTalkLength(std::optional<int> minutes);

}  // namespace timer
