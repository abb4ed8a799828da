#include "timer/CountdownWindow.h"

#include "popup/ShowReminder.h"

namespace timer {
namespace {
forms::FormSlot<CountdownWindow> gSlot;
std::optional<int> gTalkLength;
}  // namespace

CountdownWindow& countdownWindow() {
  return gSlot.Get();
}
CountdownWindow* countdownWindowIfLoaded() {
  return gSlot.IfLoaded();
}
void SetTalkLength(std::optional<int> minutes) {
  gTalkLength = minutes;
}

CountdownWindow::CountdownWindow() : TimerWindow("提示窗体") {}

void CountdownWindow::OnLoad() {
  PrepareWindow();
  const std::optional<int> length = gTalkLength;
  const int minutes = length.value_or(0);
  Hours = minutes / 60;
  Minutes = minutes - 60 * Hours;
  Seconds = 0;
  ApplyStoredColor();
  // Loaded before any length was handed over (a tray command before the first start), it shows
  // 00:00 and does not count.
  Running = length.has_value();
  if (Running) {
    Tick();
  } else {
    digits.SetCaption(FormatTime(0, 0, 0));
  }
  PlaceWindow();
  tickTimer.SetEnabled(true);
}

void CountdownWindow::Tick() {
  if (!Running) return;
  digits.SetCaption(FormatTime(Hours, Minutes, Seconds));
  Seconds = Seconds - 1;
  if (Hours == 0 && Minutes == 0 && Seconds == -1) {
    // Cleared first: the reminder's slide-in lets other events run, and a tick arriving then must
    // not count below zero.
    Running = false;
    TimeUp();
  }
  if (Seconds == -1 && Minutes > 0) {
    Minutes = Minutes - 1;
    Seconds = 59;
  }
  if (Minutes == 0 && Hours > 0 && Seconds == -1) {
    Hours = Hours - 1;
    Minutes = 59;
    Seconds = 59;
  }
}

void CountdownWindow::TimeUp() {
  popup::ShowReminder(kTimeUpMessage);
  digits.SetVisible(false);
}

}  // namespace timer
