// The count-up window: a stopwatch from 00:00, once a second, with no end. With the target
// option, the reminder rises once when the count reaches the entered length.
#pragma once

#include <optional>

#include "timer/TimerWindow.h"

namespace timer {

class CountUpWindow : public TimerWindow {
 public:
  explicit CountUpWindow(Timers& timers);

  void Tick() override;
  // Moves the target (when one was given) by `seconds`, never below 00:00; the reminder and the
  // colour follow the moved target.
  void AdjustBy(int seconds) override;

 protected:
  void OnLoad() override;
  void OptionsChanged() override;

 private:
  // Whether the count has reached the target, when the option is on and a target was given.
  bool PastTarget(int secondsShown) const;

  std::optional<int> target_;
  bool reminded_ = false;
};

}  // namespace timer
