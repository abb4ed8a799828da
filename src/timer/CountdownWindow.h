// The countdown window: counts the talk length down to 00:00 once a second, then raises the
// reminder and hides its digits, or, with the overtime option, counts on past zero in red.
#pragma once

#include <optional>

#include "timer/TimerWindow.h"

namespace timer {

class CountdownWindow : public TimerWindow {
 public:
  CountdownWindow();

  // True from load until the tick that reaches time-up.
  bool Running = false;
  // Seconds past time-up shown, while the overtime option counts them; nullopt before time-up.
  std::optional<int> OvertimeSeconds;
  // Time is up on a desktop without a tray: 00:00 stays until the reminder has gone, and then
  // the setup window comes back, so the speaker is never left with nothing to press.
  bool BackToSetupAfterReminder = false;

  void Tick() override;
  void TimeUp();

 protected:
  void OnLoad() override;
  void OptionsChanged() override;

 private:
  // The warning colour for `secondsLeft` shown, if any.
  std::optional<forms::OleColor> WarningColor(int secondsLeft) const;
  void TickOvertime();
};

// "-00:01", "-59:59", "-1:00:00": the time past zero, the hours unpadded.
std::string FormatOvertime(int seconds);

CountdownWindow& countdownWindow();
CountdownWindow* countdownWindowIfLoaded();

// The talk length in minutes that a countdown window counts down from when it loads; the setup
// window hands it over before each start. Without one (nullopt) the window shows 00:00 and does
// not count.
void SetTalkLength(std::optional<int> minutes);

}  // namespace timer
