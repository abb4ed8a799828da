#include "timer/CountUpWindow.h"

#include <algorithm>

#include "timer/Timers.h"

namespace timer {
CountUpWindow::CountUpWindow(Timers& timers) : TimerWindow(timers, "Form1") {}

void CountUpWindow::OnLoad() {
  PrepareWindow();
  target_ = timers_.CountUpTarget();
  Hours = 0;
  Minutes = 0;
  Seconds = 0;
  ApplyStoredColor();
  Tick();
  tickTimer.SetEnabled(true);
  PlaceWindow();
}

void CountUpWindow::Tick() {
  ShowTime(FormatTime(Hours, Minutes, Seconds));
  if (!reminded_ && PastTarget(TotalSeconds())) {
    reminded_ = true;
    SetSignalColor(kAlarmColor);
    RaiseReminder();
  }
  if (Hours == 1 && Minutes == 0 && Seconds == 0) {
    // The hours have just appeared: widen the window once to the longer text, growing leftwards
    // by a step that suits the digits' size.
    digits.SetWidth(digits.Width() + 3000);
    SetWidth(Width() + 3000);
    digits.SetAutoSize(true);
    digits.Move(0, 0);
    SetWidth(digits.Width());
    const int shownPoints = static_cast<int>(digits.GetFont().size);
    SetLeft(Left() - 1000 * shownPoints / settings::kDefaultDigitPoints);
    KeepInWorkArea();
  }
  Seconds = Seconds + 1;
  if (Seconds >= 60) {
    Minutes = Minutes + 1;
    Seconds = 0;
    if (Minutes >= 60) {
      Hours = Hours + 1;
      Minutes = 0;
    }
  }
}

bool CountUpWindow::PastTarget(int secondsShown) const {
  return Options().countUpReminder && target_ && secondsShown >= *target_;
}

void CountUpWindow::AdjustBy(int seconds) {
  if (!target_) return;
  target_ = std::max(0, *target_ + seconds);
  // Between ticks Hours:Minutes:Seconds is already the next second to show.
  const bool past = PastTarget(TotalSeconds() - 1);
  SetSignalColor(past ? std::optional(kAlarmColor) : std::nullopt);
  if (!past) {
    reminded_ = false;
  } else if (!reminded_) {
    reminded_ = true;
    RaiseReminder();
  }
}

void CountUpWindow::OptionsChanged() {
  // Between ticks Hours:Minutes:Seconds is already the next second to show.
  const bool past = PastTarget(TotalSeconds() - 1);
  SetSignalColor(past ? std::optional(kAlarmColor) : std::nullopt);
  // A target switched on after it was passed only colours the digits.
  if (past) reminded_ = true;
}

}  // namespace timer
