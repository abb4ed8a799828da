// The form aboutWindow. Hidden, it hosts the tray icon and the tray menu, the user's remote control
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
// The switching captions of pauseItem and hideItem.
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

class AboutWindow : public forms::Form {
 public:
  AboutWindow();
  ~AboutWindow() override;

  forms::Frame frame;
  forms::Label warningLabel;
  forms::Label contactLabel;
  forms::Image picture;
  forms::Label siteLink;
  forms::Label homeLink;
  forms::TextBox aboutText;
  forms::CommonDialog colourDialog;

  forms::Menu trayMenu;
  forms::Menu stopItem;
  forms::Menu pauseItem;
  forms::Menu hideItem;
  forms::Menu firstSeparator;
  forms::Menu colourItem;
  forms::Menu exitItem;
  forms::Menu secondSeparator;
  forms::Menu aboutItem;

  // Asks, then unloads the timer window in use and shows the setup window again.
  void OnStopClicked();
  void OnPauseClicked();
  void OnHideClicked();
  void OnColourClicked();
  void OnExitClicked();
  void OnAboutClicked();

  void OnPictureClicked();
  void OnHomeLinkClicked();
  void OnSiteLinkClicked();

  // A middle-button press on the digits: where the desktop has no tray, it pops up the tray menu.
  void OnDigitsMenuRequested();

 protected:
  void OnLoad() override;
  void OnMouseMove(int button, int shift, float x, float y) override;
  void OnQueryUnload(int& cancel, forms::UnloadMode mode) override;
};

AboutWindow& aboutWindow();
AboutWindow* aboutWindowIfLoaded();
void DiscardAboutWindow();

}  // namespace tray
