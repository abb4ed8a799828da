// The About window. Hidden, it hosts the tray icon and the tray menu, the user's remote control
// for the running timer; shown, it is the About window. It stays loaded from start-up to exit:
// closing the About window only hides it.
#pragma once

#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Image.h"
#include "forms/Translation.h"
#include "forms/Tray.h"
#include "timer/TimerWindow.h"
#include "tray/Shortcuts.h"
#include "tray/TrayMenu.h"

namespace tray {

// The program's name and maker, the same in every language.
constexpr const char* kTrayTip = "Corvask\r\n     --BY:Halvek";
constexpr const char* kBalloonTitle = forms::TrNoop("提醒");
constexpr const char* kBalloonText = forms::TrNoop("单击或右键显示菜单!");
// Said once at start-up on a desktop without a tray, where the tray menu hides behind the digits'
// middle mouse button.
constexpr const char* kNoTrayHint =
    forms::TrNoop("未找到系统托盘:计时时在数字上按鼠标中键可显示菜单!");
constexpr const char* kNoTrayLogLine =
    "No system tray on this desktop: press the middle mouse button on the digits for the menu";
// The pages the About window's links open, in an installed copy's data folder or beside a
// portable one: the program's own help page (the picture and "本人主站") and its version and
// support page ("Fenwrick官网").
constexpr const char* kHomePage = forms::TrNoop("help.html");
constexpr const char* kSitePage = forms::TrNoop("about.html");

class TrayWindows;

class AboutWindow : public forms::Form {
 public:
  // The menu's commands act on what `tray` reaches.
  explicit AboutWindow(TrayWindows& tray);
  ~AboutWindow() override;

  forms::Frame frame;
  forms::Label warningLabel;
  forms::Label contactLabel;
  forms::Image picture;
  forms::Label siteLink;
  forms::Label homeLink;
  forms::TextBox aboutText;
  TrayMenu menu;
  // The menu's timer commands on keys for the whole desktop, while a timer runs.
  Shortcuts shortcuts{menu};

  // Shows the window. What it shows, pictures and texts, is made the first time, as most runs
  // never open it: hidden, it is only the tray icon's host.
  void Present(forms::ShowMode mode = forms::ShowMode::Modeless);

  void OnPictureClicked();
  void OnHomeLinkClicked();
  void OnSiteLinkClicked();
  void OnTrayClicked(forms::TrayClick click);
  // The tray icon's tooltip says what `window` (the timer window in use; nullptr when none runs)
  // says of its end ("结束于 14:32") above the usual lines.
  void ShowEndInView(const timer::TimerWindow* window);

 protected:
  void OnLoad() override;

 private:
  void Furnish();
  TrayWindows& tray_;
  std::string tip_;
  forms::UnloadDecision OnQueryUnload(forms::UnloadMode mode) override;
};

}  // namespace tray
