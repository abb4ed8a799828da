#include "timer/frmAddTime.h"

#include "timer/frmTime.h"

namespace timer {
namespace {
forms::FormSlot<FrmAddTime> gSlot;
}  // namespace

FrmAddTime& frmAddTime() { return gSlot.Get(); }
FrmAddTime* frmAddTimeIfLoaded() { return gSlot.IfLoaded(); }

void DiscardTimerWindows() {
  if (FrmTime* form = frmTimeIfLoaded()) form->Discard();
  gSlot.Discard();
}

FrmAddTime::FrmAddTime() : TimerWindow("Form1") {}

void FrmAddTime::Form_Load() {
  PrepareWindow();
  Hours = 0;
  Minutes = 0;
  Seconds = 0;
  ApplyStoredColor();
  Tick();
  TmDate.SetEnabled(true);
  PlaceWindow();
}

void FrmAddTime::Tick() {
  lblTime.SetCaption(FormatTime(Hours, Minutes, Seconds));
  if (Hours == 1 && Minutes == 0 && Seconds == 0) {
    // The hours have just appeared: widen the window once to the longer text, growing leftwards.
    lblTime.SetWidth(lblTime.Width() + 3000);
    SetWidth(Width() + 3000);
    lblTime.SetAutoSize(true);
    lblTime.Move(0, 0);
    SetWidth(lblTime.Width());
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
