#include "tray/AboutWindow.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "forms/FilePath.h"
#include "forms/Resources.h"
#include "forms/Shell.h"
#include "forms/Tray.h"
#include "popup/Reminder.h"
#include "settings/SystemFiles.h"
#include "timer/Timers.h"
#include "tray/TrayIcon.h"
#include "tray/TrayWindows.h"

namespace tray {
namespace {

// The notes of the first version, as the About window has always shown them; what each later
// version changed is in CHANGELOG.md (and --version gives the version that runs).
constexpr const char* kNotes[] = {
    "【版本说明】", "[1.0.0说明] - 2008.12.24", "初始版本!", "【功能说明】", "Tembrel软件!",
};

constexpr forms::OleColor kLinkColor = forms::Rgb(255, 0, 0);

// frame's place on the form; the controls it holds are designed relative to it.
constexpr int kFrameLeft = 60;
constexpr int kFrameTop = 0;

// Room in twips for the window's border and title bar beside its client area.
constexpr int kBorderAllowance = 150;
constexpr int kCaptionAllowance = 600;

// The tooltip with what `window` says of its end in front.
std::string TipFor(const timer::TimerWindow* window) {
  const std::string end = window != nullptr ? window->EndInView() : "";
  return end.empty() ? std::string(kTrayTip) : end + "\r\n" + kTrayTip;
}

std::string NotesText() {
  std::string text;
  for (const char* line : kNotes) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

forms::Font LinkFont() {
  forms::Font font = forms::SongTi(9);
  font.underline = true;
  return font;
}

// An installed copy's pages are in its data folder; a portable copy ships them beside itself.
void OpenPage(std::string_view page) {
  const std::string programFolder = forms::app::Path();
  const std::string besideProgram = forms::JoinPath(programFolder, page);
  std::string path = besideProgram;
  const std::string dataFolder = forms::app::InstalledDataFolder();
  const auto found = [](const std::string& file) {
    return settings::KindOfFile(file) == settings::FileKind::RegularFile;
  };
  if (!dataFolder.empty() && found(forms::JoinPath(dataFolder, page))) {
    path = forms::JoinPath(dataFolder, page);
  } else if (!found(besideProgram)) {
    forms::app::LogEvent("The page " + std::string(page) + " is missing: not in " +
                         (dataFolder.empty() ? "" : dataFolder + " nor in ") + programFolder);
  }
  // The result is not looked at: a link that cannot be opened does nothing.
  forms::ShellOpen(forms::FileUrl(path));
}

}  // namespace

AboutWindow::AboutWindow(TrayWindows& tray)
    : forms::Form("关于本程序"),
      frame(*this, "frame"),
      warningLabel(*this, "warningLabel"),
      contactLabel(*this, "contactLabel"),
      picture(*this, "picture"),
      siteLink(*this, "siteLink"),
      homeLink(*this, "homeLink"),
      aboutText(*this, "aboutText"),
      menu(tray),
      tray_(tray) {
  SetBorderStyle(forms::BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  // The window icon is also the tray icon.
  SetIcon("tray_icon.png");
  Move(12000, 3705, 4245, 5100);
  // The setup window floats on top of everything; the About window, shown from it or from the
  // tray, must come in front of it, not behind.
  KeepOnTop();
  // Esc closes it as its close box does: it has no button to press.
  SetClosesOnEscape(true);

  // Frame and labels let the background picture show through.
  frame.Move(kFrameLeft, kFrameTop, 4155, 2775);

  warningLabel.Move(kFrameLeft + 240, kFrameTop + 480, 2520, 180);
  warningLabel.SetBackTransparent(true);
  warningLabel.SetAutoSize(true);

  contactLabel.Move(kFrameLeft + 240, kFrameTop + 840, 1800, 180);
  contactLabel.SetBackTransparent(true);
  contactLabel.SetAutoSize(true);

  picture.Move(kFrameLeft + 2940, kFrameTop + 780, 645, 660);
  picture.onClick = [this] { OnPictureClicked(); };

  // Designed 1080 x 180 for a face with 12-pixel lines; sized to its text like its neighbours, so
  // the taller lines of a substitute face keep their underline.
  siteLink.Move(kFrameLeft + 360, kFrameTop + 2400, 1080, 180);
  siteLink.SetFont(LinkFont());
  siteLink.SetForeColor(kLinkColor);
  siteLink.SetBackTransparent(true);
  siteLink.SetAutoSize(true);
  siteLink.onClick = [this] { OnSiteLinkClicked(); };

  homeLink.Move(kFrameLeft + 2640, kFrameTop + 2400, 720, 180);
  homeLink.SetFont(LinkFont());
  homeLink.SetForeColor(kLinkColor);
  homeLink.SetBackTransparent(true);
  homeLink.SetAutoSize(true);
  homeLink.onClick = [this] { OnHomeLinkClicked(); };

  aboutText.Move(60, 2820, 4155, 2235);
  aboutText.SetMultiLine(true);
  aboutText.SetScrollBars(forms::ScrollBars::Vertical);
  // The notes are to be read, not edited; they can still be selected and copied.
  aboutText.SetLocked(true);
}

AboutWindow::~AboutWindow() {
  // The icon goes with its host, so no click on it can reach a form that is gone.
  DeleteTrayIcon();
}

void AboutWindow::OnLoad() {
  // The designed place suits the usual screens; on a smaller one the window moves in just far
  // enough to be whole, title bar and border included.
  SetLeft(std::max(0, std::min(Left(), forms::screen::Width() - Width() - kBorderAllowance)));
  SetTop(std::max(0, std::min(Top(), forms::screen::Height() - Height() - kCaptionAllowance)));
  tip_ = TipFor(tray_.Timers().RunningTimer());
  AddTrayIcon(Icon(), tip_, [this](forms::TrayClick click) { OnTrayClicked(click); });
  // The greeting comes once the first window is on its way to the screen.
  forms::Defer(
      [] { tray::ShowTrayBalloon(kBalloonText, kBalloonTitle, forms::BalloonIcon::Information); });
  if (!forms::SystemTrayAvailable()) {
    forms::app::LogEvent(kNoTrayLogLine);
    tray_.Reminder().Show(kNoTrayHint);
  }
}

void AboutWindow::Present(forms::ShowMode mode) {
  if (Picture() == nullptr) Furnish();
  Show(mode);
}

void AboutWindow::Furnish() {
  SetPicture(resources::LoadPicture("about_background.png"));
  picture.SetPicture(resources::LoadPicture("about_image.png"));
  // Each text measured or laid out reads its glyphs from the font file, which stay in memory
  // for the rest of the run: tens of Chinese glyphs, over a megabyte of it.
  frame.SetCaption("Fenwrick专版");
  warningLabel.SetCaption("程序运行有可能出现未知问题。");
  contactLabel.SetCaption("如有疑问请联系本人！");
  siteLink.SetCaption("Fenwrick官网");
  homeLink.SetCaption("本人主站");
  aboutText.SetText(NotesText());
}

void AboutWindow::OnTrayClicked(forms::TrayClick click) {
  // A press of the left or the right button opens the menu; other clicks do nothing.
  if (click == forms::TrayClick::LeftPress || click == forms::TrayClick::RightPress) menu.Popup();
}

void AboutWindow::ShowEndInView(const timer::TimerWindow* window) {
  std::string tip = TipFor(window);
  // Asked every second: the tray hears only of a change, once a minute at most.
  if (tip == tip_) return;
  tip_ = std::move(tip);
  SetTrayTip(tip_);
}

forms::UnloadDecision AboutWindow::OnQueryUnload(forms::UnloadMode /*mode*/) {
  // Whoever asks, the window only hides: the tray icon and its menu live on with this form.
  Hide();
  return forms::UnloadDecision::Cancel;
}

void AboutWindow::OnPictureClicked() {
  OpenPage(kHomePage);
}
void AboutWindow::OnHomeLinkClicked() {
  OpenPage(kHomePage);
}
void AboutWindow::OnSiteLinkClicked() {
  OpenPage(kSitePage);
}

}  // namespace tray
