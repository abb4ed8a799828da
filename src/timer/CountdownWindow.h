// The countdown window: counts the talk length down to 00:00 once a second, then raises the
// reminder and hides its digits, or, with the overtime option, counts on past zero in red. A
// length given as a time of day counts down to the next such time on the wall clock.
#pragma once

#include <cstdint>
#include <optional>

#include "forms/Translation.h"
#include "timer/TalkLength.h"
#include "timer/TimerWindow.h"

namespace timer {

constexpr const char* kTimeUpInView = forms::TrNoop("时间已到");

class CountdownWindow : public TimerWindow {
 public:
  explicit CountdownWindow(Timers& timers);

  // Ticks while the countdown is paused, so that the end it shows moves on with the wall clock.
  forms::Timer pauseClock;

  // True from load until the tick that reaches time-up.
  bool Running = false;
  // Seconds past time-up shown, while the overtime option counts them; nullopt before time-up.
  std::optional<int> OvertimeSeconds;
  // Time is up on a desktop without a tray: 00:00 stays until the reminder has gone, and then
  // the setup window comes back, so the speaker is never left with nothing to press.
  bool BackToSetupAfterReminder = false;

  void Tick() override;
  void TimeUp();
  // Adds seconds to the time left, or takes them away: taking all that is left is time-up. After
  // time-up, added time counts down again (what overtime there is counts against it).
  void AdjustBy(int seconds) override;
  std::string EndInView() const override;
  // The wall-clock time the countdown ends at ("14:32"), while it counts towards one; empty
  // before it runs and after time-up.
  std::string EndClock() const;
  // The warning the digits show now: "normal", "warning" (orange) or "alarm" (red).
  std::string WarningLevel() const;

 protected:
  void OnLoad() override;
  void OptionsChanged() override;
  void PausedChanged() override;

 private:
  // The warning colour for `secondsLeft` shown, if any.
  std::optional<forms::OleColor> WarningColor(int secondsLeft) const;
  void TickOvertime();
  // Shows `secondsLeft` now, in its warning colour, and counts on from there.
  void ShowLeft(int secondsLeft);

  // Counting to a time of day: the count follows the wall clock, so that a late tick, a clock
  // set right or a sleeping computer never leaves it behind.
  bool followsClock_ = false;
  // Time-up came (the reminder rose), and no time added since.
  bool timeUp_ = false;
  // The count as the wall clock sets it: `countAtMs_` seconds were shown (or due) at the local
  // time `countFromMs_`, one fewer each second since. Also for a plain length, where it only
  // tells when the count will end.
  std::int64_t countFromMs_ = 0;
  int countAt_ = 0;
};

// "-00:01", "-59:59", "-1:00:00": the time past zero, the hours unpadded.
std::string FormatOvertime(int seconds);

}  // namespace timer
