#include "timer/frmTime.h"

#include "app/Convert.h"
#include "app/frmMain.h"
#include "popup/modTS.h"

namespace timer {
namespace {
forms::FormSlot<FrmTime> gSlot;
}  // namespace

FrmTime& frmTime() { return gSlot.Get(); }
FrmTime* frmTimeIfLoaded() { return gSlot.IfLoaded(); }

FrmTime::FrmTime() : TimerWindow("提示窗体") {}

void FrmTime::Form_Load() {
  PrepareWindow();
  const auto length = app::ToMinutes(app::frmMain().txtSetTime.Text());
  const int minutes = length.value_or(0);
  Hours = minutes / 60;
  Minutes = minutes - 60 * Hours;
  Seconds = 0;
  ApplyStoredColor();
  // The setup window refuses to start with an unusable entry; if this window is loaded some other
  // way with one, it shows 00:00 and does not count.
  Running = length.has_value();
  if (Running) {
    Tick();
  } else {
    lblTime.SetCaption(FormatTime(0, 0, 0));
  }
  PlaceWindow();
  TmDate.SetEnabled(true);
}

void FrmTime::Tick() {
  if (!Running) return;
  lblTime.SetCaption(FormatTime(Hours, Minutes, Seconds));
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

void FrmTime::TimeUp() {
  popup::ShowReminder(kTimeUpMessage);
  lblTime.SetVisible(false);
}

}  // namespace timer
