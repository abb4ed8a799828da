#include "tray/frmAbout.h"

#include "app/frmMain.h"
#include "app/modSystem.h"
#include "timer/frmAddTime.h"
#include "timer/frmTime.h"

namespace tray {
namespace {
forms::FormSlot<FrmAbout> gSlot;
}  // namespace

FrmAbout& frmAbout() { return gSlot.Get(); }
void DiscardAboutWindow() { gSlot.Discard(); }

FrmAbout::FrmAbout() : forms::Form("关于本程序") {
  SetBorderStyle(forms::BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetWidth(4245);
  SetHeight(5100);
  Move(12000, 3705);
}

void FrmAbout::MenuStop_Click() {
  if (forms::MsgBox(kStopQuestion, forms::kMsgYesNo | forms::kMsgQuestion, "提示") !=
      forms::kMsgResultYes) {
    return;
  }
  forms::Form* timerWindow = app::TimerMode == 1
                                 ? static_cast<forms::Form*>(timer::frmTimeIfLoaded())
                                 : static_cast<forms::Form*>(timer::frmAddTimeIfLoaded());
  if (timerWindow != nullptr) timerWindow->Unload();
  app::frmMain().Show();
}

}  // namespace tray
