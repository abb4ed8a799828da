// The hidden host form of the tray menu; shown, it is the About window.
#pragma once

#include "forms/Form.h"

namespace tray {

constexpr const char* kStopQuestion = "确定要重新设置倒计时时间?";

class FrmAbout : public forms::Form {
 public:
  FrmAbout();

  // Asks, then unloads the timer window in use and shows the setup window again.
  void MenuStop_Click();
};

FrmAbout& frmAbout();
void DiscardAboutWindow();

}  // namespace tray
