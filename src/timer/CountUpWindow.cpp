#include "timer/CountUpWindow.h"

#include "timer/CountdownWindow.h"

namespace timer {
namespace {
forms::FormSlot<CountUpWindow> gSlot;
}  // namespace

CountUpWindow& countUpWindow() {
  return gSlot.Get();
}
CountUpWindow* countUpWindowIfLoaded() {
  return gSlot.IfLoaded();
}

void DiscardTimerWindows() {
  if (CountdownWindow* form = countdownWindowIfLoaded()) form->Discard();
  gSlot.Discard();
}

CountUpWindow::CountUpWindow() : TimerWindow("Form1") {}

void CountUpWindow::OnLoad() {
  PrepareWindow();
  Hours = 0;
  Minutes = 0;
  Seconds = 0;
  ApplyStoredColor();
  Tick();
  tickTimer.SetEnabled(true);
  PlaceWindow();
}

void CountUpWindow::Tick() {
  digits.SetCaption(FormatTime(Hours, Minutes, Seconds));
  if (Hours == 1 && Minutes == 0 && Seconds == 0) {
    // The hours have just appeared: widen the window once to the longer text, growing leftwards.
    digits.SetWidth(digits.Width() + 3000);
    SetWidth(Width() + 3000);
    digits.SetAutoSize(true);
    digits.Move(0, 0);
    SetWidth(digits.Width());
    SetLeft(Left() - 1000);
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

}  // namespace timer
