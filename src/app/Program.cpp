#include "app/Program.h"

#include <memory>
#include <string_view>

#include "app/Handover.h"
#include "forms/Runtime.h"
#include "forms/Translation.h"
#include "forms/Tray.h"
#include "settings/Options.h"
#include "settings/ProgramSettings.h"
#include "setup/SetupWindow.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "timer/TimerWindow.h"
#include "tray/AboutWindow.h"
#include "tray/TrayMenu.h"

namespace app {
namespace {

void ShowRefusal() {
  forms::MsgBox(forms::Tr("程序已启动"), forms::MessageBoxKind::Warning, forms::Tr("错误提示"));
}

// In a later start: the running copy does what this start was asked for.
void HandOver(const StartRequest& request) {
  const std::optional<forms::HandoverAnswer> answer =
      forms::app::HandToRunningCopy(EncodeHandover(request));
  if (answer == forms::HandoverAnswer::Taken) {
    forms::app::End(0);
    return;
  }
  if (answer == forms::HandoverAnswer::NothingRunning) {
    forms::app::PrintError(NothingRunningLine());
    forms::app::End(kNothingRunningStatus);
    return;
  }
  if (answer == forms::HandoverAnswer::TrayShown) {
    ShowRefusal();
    forms::app::End(0);
    return;
  }
  forms::app::LogEvent(answer ? "The running copy refused this start's request"
                              : "The running copy did not answer this start's request");
  ShowRefusal();
  forms::app::End(1);
}

}  // namespace

Program::Program()
    : timers_(reminder_, TimerLinks()),
      setup_([this] {
        return std::make_unique<setup::SetupWindow>(
            timers_, told_, [this] { tray_.About().Present(forms::ShowMode::Modal); });
      }),
      tray_(timers_, setup_, reminder_, told_,
            {.shown = [this] { return remote_.DialogLinks(); },
             .renew = [this] { remote_.Renew(); }}) {
  // A screen added or removed: the digits go back to the top right of their screen.
  forms::screen::SetChangeHandler([this] {
    if (timer::TimerWindow* window = timers_.WindowInUseIfLoaded()) window->PlaceWindow();
  });
}

Program::~Program() {
  // No page hears of the windows going, and no command reaches them.
  remote_.Stop();
  forms::screen::SetChangeHandler(nullptr);
  reminder_.Discard();
  timers_.Discard();
  setup_.Discard();
  tray_.Discard();
  forms::CollectUnloadedForms();
}

timer::TimerWindowLinks Program::TimerLinks() {
  return {
      .stopRequested = [this] { tray_.Menu().OnStopClicked(); },
      .menuRequested = [this] { tray_.Menu().OnDigitsMenuRequested(); },
      .backToSetup =
          [this] {
            timers_.EndWindowInUse();
            Setup().Show();
          },
      .storedDigitColor = [this] { return settings::StoredDigitColor(told_); },
      .options = [this] { return settings::ReadOptions(told_); },
      .runningChanged =
          [this](const timer::TimerWindow* running) {
            // The About window lives from start-up to exit; before it (or after it, as the
            // program is torn down) there is nothing to follow.
            if (tray::AboutWindow* about = tray_.AboutIfLoaded()) about->shortcuts.Follow(running);
          },
      .endChanged =
          [this](const timer::TimerWindow* window) {
            if (tray::AboutWindow* about = tray_.AboutIfLoaded()) about->ShowEndInView(window);
            remote_.Publish();
          },
  };
}

// A timer asked for on a command line starts exactly as if the length were typed and the button
// pressed; the setup window loads, but is not shown.
void Program::StartAsAsked(const StartRequest& request) {
  setup::SetupWindow& setupWindow = Setup();
  switch (request.action) {
    case StartAction::Countdown:
      setupWindow.lengthEntry.SetText(request.length);
      setupWindow.OnCountdownClicked();
      break;
    case StartAction::CountUp:
      setupWindow.OnCountUpClicked();
      break;
    default:
      setupWindow.Show();
      break;
  }
}

// In the running copy: what a later start asks for. The answer goes back at once; the work runs
// after it, so a question asked here never keeps the later start waiting.
forms::HandoverAnswer Program::OnLaterStart(std::string_view bytes) {
  const std::optional<StartRequest> request = DecodeHandover(bytes);
  if (!request) {
    forms::app::LogEvent("Refused a later start's request that this program does not make");
    return forms::HandoverAnswer::Refused;
  }
  if (request->action == StartAction::Adjust) {
    // A change to a timer that runs; with none, the later start says so.
    if (timers_.RunningTimer() == nullptr) return forms::HandoverAnswer::NothingRunning;
    forms::Defer([this, seconds = request->adjustSeconds] {
      if (timer::TimerWindow* running = timers_.RunningTimer()) running->AdjustBy(seconds);
    });
    return forms::HandoverAnswer::Taken;
  }
  if (request->action == StartAction::ShowSetup) {
    // The tray icon is the way back to the program; without one, its menu comes to the pointer.
    if (forms::SystemTrayAvailable()) return forms::HandoverAnswer::TrayShown;
    forms::Defer([this] { tray_.Menu().Popup(); });
    return forms::HandoverAnswer::Taken;
  }
  forms::Defer([this, request = *request] {
    // A timer that runs stops only when the speaker says so.
    if (timers_.RunningTimer() != nullptr) {
      if (forms::MsgBox(forms::Tr(tray::kStopQuestion), forms::MessageBoxKind::Question,
                        forms::Tr("提示")) != forms::MessageBoxAnswer::Yes) {
        return;
      }
      timers_.EndWindowInUse();
    }
    StartAsAsked(request);
  });
  return forms::HandoverAnswer::Taken;
}

void Program::Main(const StartRequest& request) {
  forms::app::UseLanguage(forms::ChooseLanguage(
      settings::StoredLanguage(told_), forms::app::SystemLanguage(), forms::AvailableLanguages()));
  if (forms::app::PrevInstance()) {
    HandOver(request);
    return;
  }
  if (request.action == StartAction::Adjust) {
    // A minute more or less is for a timer that runs, and there is no program running at all.
    forms::app::PrintError(NothingRunningLine());
    forms::app::End(kNothingRunningStatus);
    return;
  }
  forms::app::ListenForLaterStarts([this](std::string_view bytes) { return OnLaterStart(bytes); });
  remote_.Start();
  // The About window hosts the tray icon. It loads once the first window is on screen: the
  // speaker sees that window sooner, and the icon comes a moment later.
  forms::WhenShownWindowsAppear([this] { tray_.About().Hide(); });
  StartAsAsked(request);
}

void PrepareAhead() {
  // The setup window loads at every start, shown or not.
  setup::DecodePictureAhead();
}

}  // namespace app
