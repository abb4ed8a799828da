#include "timer/CountdownWindow.h"

#include "forms/Tray.h"
#include "popup/ReminderPopup.h"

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

std::string FormatOvertime(int seconds) {
  const int hours = seconds / 3600;
  const std::string minutesAndSeconds =
      TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
  return "-" + (hours == 0 ? minutesAndSeconds : std::to_string(hours) + ":" + minutesAndSeconds);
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
    ShowTime(FormatTime(0, 0, 0));
  }
  PlaceWindow();
  tickTimer.SetEnabled(true);
}

void CountdownWindow::Tick() {
  if (OvertimeSeconds) {
    TickOvertime();
    return;
  }
  if (!Running) {
    if (BackToSetupAfterReminder && popup::reminderPopupIfLoaded() == nullptr) BackToSetup();
    return;
  }
  ShowTime(FormatTime(Hours, Minutes, Seconds));
  SetSignalColor(WarningColor(TotalSeconds()));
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
  if (Options().overtime) {
    // Set before the reminder rises: its slide-in lets the next tick run.
    OvertimeSeconds = 0;
    RaiseReminder();
    return;
  }
  RaiseReminder();
  if (!forms::SystemTrayAvailable()) {
    BackToSetupAfterReminder = true;
    return;
  }
  digits.SetVisible(false);
}

void CountdownWindow::TickOvertime() {
  const std::size_t shownLength = digits.Caption().size();
  OvertimeSeconds = *OvertimeSeconds + 1;
  ShowTime(FormatOvertime(*OvertimeSeconds));
  SetSignalColor(kAlarmColor);
  // The minus sign and the hours widen the text: the window grows leftwards from its right edge.
  if (digits.Caption().size() != shownLength) FitToDigits();
}

std::optional<forms::OleColor> CountdownWindow::WarningColor(int secondsLeft) const {
  const settings::Options& options = Options();
  if (options.warningMinutes > 0 && secondsLeft <= options.warningMinutes * 60) {
    return kAlarmColor;
  }
  if (options.earlyWarningMinutes > 0 && secondsLeft <= options.earlyWarningMinutes * 60) {
    return kEarlyWarningColor;
  }
  return std::nullopt;
}

void CountdownWindow::OptionsChanged() {
  // Between ticks Hours:Minutes:Seconds is already the next second to show.
  if (Running) SetSignalColor(WarningColor(TotalSeconds() + 1));
}

}  // namespace timer
