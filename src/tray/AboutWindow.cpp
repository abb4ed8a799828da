#include "tray/AboutWindow.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "forms/FilePath.h"
#include "forms/Resources.h"
#include "forms/Shell.h"
#include "forms/Translation.h"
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
std::string NotesText() {
  const std::string lines[] = {
      forms::Tr("【版本说明】"), forms::Tr("[{1}说明] - 2008.12.24", {"1.0.0"}),
      forms::Tr("初始版本!"),    forms::Tr("【功能说明】"),
      forms::Tr("Tembrel软件!"),
  };
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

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

forms::Font LinkFont() {
  forms::Font font = forms::SongTi(9);
  font.underline = true;
  return font;
}

// An installed copy's pages are in its data folder; a portable copy ships them beside itself.
// Each page has its translation in the catalogue ("help.html" -> "help.en.html"); a copy without
// the translated page opens the Chinese one.
void OpenPage(std::string_view chinesePage) {
  const std::string programFolder = forms::app::Path();
  const std::string dataFolder = forms::app::InstalledDataFolder();
  // Where a page is: in the data folder, else beside the program; empty when in neither.
  const auto shipped = [&](const std::string& page) -> std::string {
    for (const std::string& folder : {dataFolder, programFolder}) {
      if (folder.empty()) continue;
      std::string path = forms::JoinPath(folder, page);
      if (settings::KindOfFile(path) == settings::FileKind::RegularFile) return path;
    }
    return {};
  };
  std::string path = shipped(forms::Tr(chinesePage));
  if (path.empty()) path = shipped(std::string(chinesePage));
  if (path.empty()) {
    forms::app::LogEvent("The page " + std::string(chinesePage) + " is missing: not in " +
                         (dataFolder.empty() ? "" : dataFolder + " nor in ") + programFolder);
    path = forms::JoinPath(programFolder, chinesePage);
  }
  // The result is not looked at: a link that cannot be opened does nothing.
  forms::ShellOpen(forms::FileUrl(path));
}

}  // namespace

AboutWindow::AboutWindow(TrayWindows& tray)
    : forms::Form(forms::Tr("关于本程序")),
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
  forms::Defer([] {
    tray::ShowTrayBalloon(forms::Tr(kBalloonText), forms::Tr(kBalloonTitle),
                          forms::BalloonIcon::Information);
  });
  if (!forms::SystemTrayAvailable()) {
    forms::app::LogEvent(kNoTrayLogLine);
    tray_.Reminder().Show(forms::Tr(kNoTrayHint));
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
  frame.SetCaption(forms::Tr("Fenwrick专版"));
  warningLabel.SetCaption(forms::Tr("程序运行有可能出现未知问题。"));
  contactLabel.SetCaption(forms::Tr("如有疑问请联系本人！"));
  siteLink.SetCaption(forms::Tr("Fenwrick官网"));
  homeLink.SetCaption(forms::Tr("本人主站"));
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
