// The form frmAbout. Hidden, it hosts the tray icon and the tray menu, the user's remote control
// for the running timer; shown, it is the About window. It stays loaded from start-up to exit:
// closing the About window only hides it.
#pragma once

#include "forms/CommonDialog.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Image.h"
#include "forms/Menu.h"

namespace tray {

constexpr const char* kStopQuestion = "确定要重新设置倒计时时间?";
constexpr const char* kTrayTip = "Corvask\r\n     --BY:Halvek";
constexpr const char* kBalloonTitle = "提醒";
constexpr const char* kBalloonText = "单击或右键显示菜单!";
// The switching captions of MenuZT and MenuHide.
constexpr const char* kPauseCaption = "计时暂停";
constexpr const char* kContinueCaption = "继续计时";
constexpr const char* kHideCaption = "隐藏";
constexpr const char* kShowCaption = "显示";
// Said once at start-up on a desktop without a tray, where the tray menu hides behind the digits'
// middle mouse button.
constexpr const char* kNoTrayHint = "未找到系统托盘:计时时在数字上按鼠标中键可显示菜单!";
constexpr const char* kNoTrayLogLine =
    "No system tray on this desktop: press the middle mouse button on the digits for the menu";
// The pages the About window's links open, shipped beside the program: the program's own help
// page (the picture and "本人主站") and its version and support page ("Fenwrick官网").
constexpr const char* kHomePage = "help.html";
constexpr const char* kSitePage = "about.html";

class FrmAbout : public forms::Form {
 public:
  FrmAbout();
  ~FrmAbout() override;

  forms::Frame Frame1;
  forms::Label Label3;
  forms::Label Label4;
  forms::Image Image1;
  forms::Label Label7;
  forms::Label Label6;
  forms::TextBox txtSM;
  forms::CommonDialog CmdDlgOption;

  forms::Menu MouseMenus;
  forms::Menu MenuStop;
  forms::Menu MenuZT;
  forms::Menu MenuHide;
  forms::Menu sie2;
  forms::Menu MenuSet;
  forms::Menu MenuExit;
  forms::Menu sie;
  forms::Menu MenuAbout;

  // Asks, then unloads the timer window in use and shows the setup window again.
  void MenuStop_Click();
  void MenuZT_Click();
  void MenuHide_Click();
  void MenuSet_Click();
  void MenuExit_Click();
  void MenuAbout_Click();

  void Image1_Click();
  void Label6_Click();
  void Label7_Click();

  // A middle-button press on the digits: where the desktop has no tray, it pops up the tray menu.
  void MenuFromDigits();

 protected:
  void Form_Load() override;
  void Form_MouseMove(int button, int shift, float x, float y) override;
  void Form_QueryUnload(int& cancel, forms::UnloadMode mode) override;
};

FrmAbout& frmAbout();
FrmAbout* frmAboutIfLoaded();
void DiscardAboutWindow();

}  // namespace tray
