#include "tray/frmAbout.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/frmMain.h"
#include "app/modSystem.h"
#include "forms/Resources.h"
#include "forms/Shell.h"
#include "forms/Tray.h"
#include "popup/frmTS.h"
#include "popup/modTS.h"
#include "timer/WindowHelpers.h"
#include "timer/frmAddTime.h"
#include "timer/frmTime.h"
#include "tray/modIco.h"

namespace tray {
namespace {

forms::FormSlot<FrmAbout> gSlot;

constexpr const char* kNotes[] = {
    "【版本说明】", "[1.0.0说明] - 2008.12.24", "初始版本!", "【功能说明】", "Tembrel软件!",
};

constexpr forms::OleColor kLinkColor = forms::Rgb(255, 0, 0);

// Frame1's place on the form; the controls it holds are designed relative to it.
constexpr int kFrameLeft = 60;
constexpr int kFrameTop = 0;

// Room in twips for the window's border and title bar beside its client area.
constexpr int kBorderAllowance = 150;
constexpr int kCaptionAllowance = 600;

std::string NotesText() {
  std::string text;
  for (const char* line : kNotes) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

std::shared_ptr<const forms::Bitmap> LoadPicture(const char* resource) {
  return std::make_shared<forms::Bitmap>(forms::DecodePicture(resources::Find(resource)));
}

forms::Font LinkFont() {
  forms::Font font = forms::SongTi(9);
  font.underline = true;
  return font;
}

// Every command but Exit and About acts on this window: the countdown when TimerMode is 1, the
// count-up otherwise (also before any start). Touching a window that is not loaded loads it,
// hidden.
timer::TimerWindow& TimerWindowInUse() {
  if (app::TimerMode == 1) return timer::frmTime();
  return timer::frmAddTime();
}

void OpenPage(std::string_view page) {
  const std::filesystem::path path = forms::app::Path() / page;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    forms::app::LogEvent("The page " + path.string() + " is missing beside the program");
  }
  // The result is not looked at: a link that cannot be opened does nothing.
  forms::ShellOpen(forms::FileUrl(path));
}

}  // namespace

FrmAbout& frmAbout() {
  return gSlot.Get();
}
FrmAbout* frmAboutIfLoaded() {
  return gSlot.IfLoaded();
}
void DiscardAboutWindow() {
  gSlot.Discard();
}

FrmAbout::FrmAbout()
    : forms::Form("关于本程序"),
      Frame1(*this, "Frame1"),
      Label3(*this, "Label3"),
      Label4(*this, "Label4"),
      Image1(*this, "Image1"),
      Label7(*this, "Label7"),
      Label6(*this, "Label6"),
      txtSM(*this, "txtSM"),
      MouseMenus("MouseMenus", "菜单"),
      MenuStop(MouseMenus, "MenuStop", "计时停止"),
      MenuZT(MouseMenus, "MenuZT", kPauseCaption),
      MenuHide(MouseMenus, "MenuHide", kHideCaption),
      sie2(MouseMenus, "sie2", "-"),
      MenuSet(MouseMenus, "MenuSet", "设置计时数字颜色(&S)"),
      MenuExit(MouseMenus, "MenuExit", "退出(&X)"),
      sie(MouseMenus, "sie", "-"),
      MenuAbout(MouseMenus, "MenuAbout", "关于(&A)") {
  SetBorderStyle(forms::BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  // The window icon is also the tray icon.
  SetIcon("tray_icon.png");
  SetPicture(LoadPicture("about_background.png"));
  Move(12000, 3705, 4245, 5100);
  // The setup window floats on top of everything; the About window, shown from it or from the
  // tray, must come in front of it, not behind.
  timer::KeepOnTop(*this);

  // Frame and labels let the background picture show through.
  Frame1.Move(kFrameLeft, kFrameTop, 4155, 2775);
  Frame1.SetCaption("Fenwrick专版");

  Label3.Move(kFrameLeft + 240, kFrameTop + 480, 2520, 180);
  Label3.SetBackTransparent(true);
  Label3.SetAutoSize(true);
  Label3.SetCaption("程序运行有可能出现未知问题。");

  Label4.Move(kFrameLeft + 240, kFrameTop + 840, 1800, 180);
  Label4.SetBackTransparent(true);
  Label4.SetAutoSize(true);
  Label4.SetCaption("如有疑问请联系本人！");

  Image1.Move(kFrameLeft + 2940, kFrameTop + 780, 645, 660);
  Image1.SetPicture(LoadPicture("about_image.png"));
  Image1.OnClick = [this] { Image1_Click(); };

  // Designed 1080 x 180 for a face with 12-pixel lines; sized to its text like its neighbours, so
  // the taller lines of a substitute face keep their underline.
  Label7.Move(kFrameLeft + 360, kFrameTop + 2400, 1080, 180);
  Label7.SetFont(LinkFont());
  Label7.SetForeColor(kLinkColor);
  Label7.SetBackTransparent(true);
  Label7.SetAutoSize(true);
  Label7.SetCaption("Fenwrick官网");
  Label7.OnClick = [this] { Label7_Click(); };

  Label6.Move(kFrameLeft + 2640, kFrameTop + 2400, 720, 180);
  Label6.SetFont(LinkFont());
  Label6.SetForeColor(kLinkColor);
  Label6.SetBackTransparent(true);
  Label6.SetAutoSize(true);
  Label6.SetCaption("本人主站");
  Label6.OnClick = [this] { Label6_Click(); };

  txtSM.Move(60, 2820, 4155, 2235);
  txtSM.SetMultiLine(true);
  txtSM.SetScrollBars(forms::ScrollBars::Vertical);
  // The notes are to be read, not edited; they can still be selected and copied.
  txtSM.SetLocked(true);

  MenuStop.OnClick = [this] { MenuStop_Click(); };
  MenuZT.OnClick = [this] { MenuZT_Click(); };
  MenuHide.OnClick = [this] { MenuHide_Click(); };
  MenuSet.OnClick = [this] { MenuSet_Click(); };
  MenuExit.OnClick = [this] { MenuExit_Click(); };
  MenuAbout.OnClick = [this] { MenuAbout_Click(); };
}

FrmAbout::~FrmAbout() {
  // The icon goes with its host, so no click on it can reach a form that is gone.
  if (TrayIconData.hWnd == this) DeleteTrayIcon();
}

void FrmAbout::Form_Load() {
  // The designed place suits the usual screens; on a smaller one the window moves in just far
  // enough to be whole, title bar and border included.
  SetLeft(std::max(0, std::min(Left(), forms::screen::Width() - Width() - kBorderAllowance)));
  SetTop(std::max(0, std::min(Top(), forms::screen::Height() - Height() - kCaptionAllowance)));
  txtSM.SetText(NotesText());
  AddTrayIcon(*this, kTrayTip);
  ShowTrayBalloon(*this, kBalloonText, kBalloonTitle, forms::kNiifInfo);
  if (!forms::SystemTrayAvailable()) {
    forms::app::LogEvent(kNoTrayLogLine);
    popup::ShowReminder(kNoTrayHint);
  }
}

void FrmAbout::Form_MouseMove(int /*button*/, int /*shift*/, float x, float /*y*/) {
  // A tray notification arrives as a mouse move whose x is the mouse message number in pixels
  // (forms/Tray.h). Real moves over the About window stay far below 513: it is 283 pixels wide.
  const float message = x / static_cast<float>(forms::screen::TwipsPerPixelX());
  if (message == static_cast<float>(forms::kWmLButtonDown) ||
      message == static_cast<float>(forms::kWmRButtonDown)) {
    forms::PopupMenu(*this, MouseMenus);
  }
}

void FrmAbout::Form_QueryUnload(int& cancel, forms::UnloadMode /*mode*/) {
  // Whoever asks, the window only hides: the tray icon and its menu live on with this form.
  Hide();
  cancel = 1;
}

void FrmAbout::MenuFromDigits() {
  if (!forms::SystemTrayAvailable()) forms::PopupMenu(*this, MouseMenus);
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

void FrmAbout::MenuZT_Click() {
  // The timer's own state decides, so the command always does the right thing and fixes its
  // caption on use.
  forms::Timer& tmDate = TimerWindowInUse().TmDate;
  if (tmDate.Enabled()) {
    tmDate.SetEnabled(false);
    MenuZT.SetCaption(kContinueCaption);
  } else {
    tmDate.SetEnabled(true);
    MenuZT.SetCaption(kPauseCaption);
  }
}

void FrmAbout::MenuHide_Click() {
  // The caption decides, not the label: after a new start it may only switch the caption.
  if (MenuHide.Caption() == kHideCaption) {
    TimerWindowInUse().lblTime.SetVisible(false);
    MenuHide.SetCaption(kShowCaption);
  } else {
    TimerWindowInUse().lblTime.SetVisible(true);
    MenuHide.SetCaption(kHideCaption);
  }
}

void FrmAbout::MenuSet_Click() {
  CmdDlgOption.ShowColor();
  const auto color = static_cast<std::int32_t>(CmdDlgOption.Color());
  // Black is also what a cancel before any confirmed choice reports: it changes nothing.
  if (color == 0) return;
  TimerWindowInUse().lblTime.SetForeColor(static_cast<forms::OleColor>(color));
  app::WriteIni(app::kSettingsSection, app::kKeyDigitColor, std::to_string(color),
                app::kSettingsFile);
}

void FrmAbout::MenuExit_Click() {
  DeleteTrayIcon();
  if (forms::Form* form = app::frmMainIfLoaded()) form->Unload();
  if (forms::Form* form = timer::frmTimeIfLoaded()) form->Unload();
  if (forms::Form* form = timer::frmAddTimeIfLoaded()) form->Unload();
  // The program ends now, asking no other window: a reminder on screen vanishes with it,
  // without sliding away, and this form's refusal to close does not apply.
  popup::DiscardReminder();
  forms::app::End();
}

void FrmAbout::MenuAbout_Click() {
  Show();
}

void FrmAbout::Image1_Click() {
  OpenPage(kHomePage);
}
void FrmAbout::Label6_Click() {
  OpenPage(kHomePage);
}
void FrmAbout::Label7_Click() {
  OpenPage(kSitePage);
}

}  // namespace tray
