#include "setup/SetupWindow.h"

#include <cassert>
#include <memory>
#include <string>

#include "forms/PropertyBag.h"
#include "forms/Resources.h"
#include "forms/Runtime.h"
#include "forms/Translation.h"
#include "settings/ProgramSettings.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "timer/TalkLength.h"
#include "timer/Timers.h"

namespace setup {
namespace {

constexpr const char* kPicture = "setup_background.png";

// The stored settings of the two buttons, as the designer left them; they differ only in the
// caption, which OnActivate replaces anyway.
forms::PropertyBag StoredButtonSettings(const std::string& caption) {
  const std::string data = R"(_ExtentX = 2461
_ExtentY = 767
Font = Font { Name = "宋体", Size = 9, Weight = 400, Charset = 134 }
Caption = ")" + caption + R"("
Style = 6
Checked = False
ColorButtonHover = &H00FFC090&
ColorButtonUp = &H00E99950&
ColorButtonDown = &H00E99950&
ColorBright = &H00FFEDB0&
BorderBrightness = 0
DisplayHand = False
ColorScheme = 0
)";
  auto bag = forms::PropertyBag::FromText(data);
  assert(bag && "The setup window's stored button settings do not read");
  return bag.value_or(forms::PropertyBag{});
}

// A tray command given while no timer was on screen loads the timer window it acts on, hidden
// (and counting). A start never takes over such a window: each start begins fresh.
void StartFresh(forms::Form* hiddenTimerWindow) {
  if (hiddenTimerWindow != nullptr) hiddenTimerWindow->Unload();
}

}  // namespace

void DecodePictureAhead() {
  resources::DecodeAhead(kPicture);
}

SetupWindow::SetupWindow(timer::Timers& timers, settings::ToldProblems& told,
                         std::function<void()> aboutRequested)
    : forms::Form(forms::Tr("MaredoCorvaskBY:Lindqvar")),
      prompt(*this, "prompt"),
      lengthEntry(*this, "lengthEntry"),
      minutesLabel(*this, "minutesLabel"),
      countUpButton(*this, "countUpButton"),
      countdownButton(*this, "countdownButton"),
      aboutLink(*this, "aboutLink"),
      authorLabel(*this, "authorLabel"),
      timers_(timers),
      told_(told),
      aboutRequested_(std::move(aboutRequested)) {
  SetBorderStyle(forms::BorderStyle::None);
  SetShowInTaskbar(true);
  SetIcon("app_icon.png");
  SetWidth(6045);
  SetHeight(3780);
  SetPicture(resources::LoadPicture(kPicture));

  prompt.Move(480, 720, 2595, 315);
  prompt.SetFont(forms::SongTi(15.75, true));
  prompt.SetBackTransparent(true);
  prompt.SetAutoSize(true);
  prompt.SetCaption(forms::Tr("请输入演讲时间:"));
  prompt.SetTabIndex(1);

  lengthEntry.Move(2160, 1740, 1215, 495);
  lengthEntry.SetFont(forms::SongTi(21.75, true));
  lengthEntry.SetAlignment(forms::Alignment::Center);
  lengthEntry.SetText("10");
  lengthEntry.SetTabIndex(0);

  minutesLabel.Move(3600, 1800, 930, 435);
  minutesLabel.SetFont(forms::SongTi(21.75, true));
  minutesLabel.SetBackTransparent(true);
  minutesLabel.SetAutoSize(true);
  minutesLabel.SetCaption(forms::Tr("分钟"));
  minutesLabel.SetTabIndex(2);

  // Tab goes from the entry to the countdown, the usual start, then to the count-up.
  countUpButton.Move(1020, 2580, 1395, 435);
  countUpButton.SetTabIndex(6);
  countUpButton.Load(StoredButtonSettings("cmdOK2"));
  countUpButton.onClick = [this] { OnCountUpClicked(); };

  countdownButton.Move(3600, 2580, 1395, 435);
  countdownButton.SetTabIndex(5);
  countdownButton.Load(StoredButtonSettings("cmdOK"));
  countdownButton.onClick = [this] { OnCountdownClicked(); };
  // Enter in the entry starts the countdown.
  SetDefaultButton(&countdownButton);

  aboutLink.Move(360, 3180, 915, 195);
  forms::Font link = forms::SongTi(9);
  link.underline = true;
  aboutLink.SetFont(link);
  aboutLink.SetForeColor(forms::kColorHighlight);
  aboutLink.SetBackTransparent(true);
  aboutLink.SetCaption(forms::Tr("本程序说明"));
  aboutLink.SetTabIndex(4);
  aboutLink.onClick = [this] { OnAboutLinkClicked(); };

  authorLabel.Move(4860, 3300, 720, 180);
  authorLabel.SetFont(forms::SongTi(9));
  authorLabel.SetForeColor(forms::Rgb(128, 0, 0));
  authorLabel.SetBackTransparent(true);
  authorLabel.SetAutoSize(true);
  authorLabel.SetCaption("By:Halvek");
  authorLabel.SetTabIndex(3);
}

void SetupWindow::OnLoad() {
  lengthEntry.SetBackColor(forms::kWhite);
  const std::string stored = settings::ReadIni(told_, settings::kSettingsSection,
                                               settings::kKeyTalkLength, settings::kSettingsFile);
  if (stored != settings::kNotSet) lengthEntry.SetText(stored);
  MakeKeyTransparent();
  KeepOnTop();
  Move((forms::screen::Width() - Width()) / 2, (forms::screen::Height() - Height()) / 2);
  lengthEntry.SetFocus();
}

void SetupWindow::OnActivate() {
  countdownButton.SetCaption(forms::Tr("倒计时"));
  countUpButton.SetCaption(forms::Tr("正计时"));
}

void SetupWindow::OnMouseMove(int button, int /*shift*/, float /*x*/, float /*y*/) {
  if (button == forms::kLeftButton) StartDrag();
}

void SetupWindow::OnCountdownClicked() {
  // An entry that is not a length would count nonsense: ask again instead.
  const std::optional<timer::TalkLength> length = timer::ReadTalkLength(lengthEntry.Text());
  if (!length) {
    forms::MsgBox(forms::Tr(kBadLengthMessage), forms::MessageBoxKind::Warning, forms::Tr("提示"));
    lengthEntry.SetFocus();
    return;
  }
  settings::WriteIni(told_, settings::kSettingsSection, settings::kKeyTalkLength,
                     lengthEntry.Text(), settings::kSettingsFile);
  Hide();
  timers_.SetMode(timer::TimerMode::Countdown);
  StartFresh(timers_.CountdownIfLoaded());
  timers_.SetLengthToCount(length);
  timers_.Countdown().Show();
}

void SetupWindow::OnCountUpClicked() {
  // The stopwatch needs no length; one that is typed is its target, if the speaker wants one. A
  // time of day is as far off as that time is now.
  std::optional<int> target;
  if (const auto length = timer::ReadTalkLength(lengthEntry.Text())) {
    target = length->seconds;
    if (length->untilClock) {
      const std::int64_t now = forms::LocalTimeMs();
      target = static_cast<int>((timer::NextClockTimeMs(length->seconds, now) - now + 999) / 1000);
    }
  }
  timers_.SetCountUpTarget(target);
  Hide();
  timers_.SetMode(timer::TimerMode::CountUp);
  StartFresh(timers_.CountUpIfLoaded());
  timers_.CountUp().Show();
}

void SetupWindow::OnAboutLinkClicked() {
  if (aboutRequested_) aboutRequested_();
}

}  // namespace setup
