#include "app/Program.h"

#include "app/Handover.h"
#include "forms/Runtime.h"
#include "forms/Tray.h"
#include "popup/ReminderPopup.h"
#include "popup/ShowReminder.h"
#include "settings/Options.h"
#include "settings/ProgramSettings.h"
#include "setup/SetupWindow.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "timer/TimerMode.h"
#include "timer/TimerWindow.h"
#include "tray/AboutWindow.h"
#include "tray/OptionsWindow.h"
#include "tray/TrayMenu.h"

namespace app {
namespace {

// The windows below know nothing of the windows above them: what they need from above, the
// program hands them here.
void ConnectWindows() {
  setup::ConnectSetupWindow([] { tray::aboutWindow().Present(forms::ShowMode::Modal); });
  timer::ConnectTimerWindows({
      .stopRequested = [] { tray::trayMenu().OnStopClicked(); },
      .menuRequested = [] { tray::trayMenu().OnDigitsMenuRequested(); },
      .backToSetup =
          [] {
            if (forms::Form* timerWindow = timer::WindowInUseIfLoaded()) timerWindow->Unload();
            setup::setupWindow().Show();
          },
      .storedDigitColor = [] { return settings::StoredDigitColor(); },
      .options = [] { return settings::ReadOptions(); },
      .runningChanged =
          [](const timer::TimerWindow* running) {
            // The About window lives from start-up to exit; before it (or after it, as the
            // program is torn down) there is nothing to follow.
            if (tray::AboutWindow* about = tray::aboutWindowIfLoaded()) {
              about->shortcuts.Follow(running);
            }
          },
      .endChanged =
          [](const timer::TimerWindow* window) {
            if (tray::AboutWindow* about = tray::aboutWindowIfLoaded())
              about->ShowEndInView(window);
          },
  });
  // A screen added or removed: the digits go back to the top right of their screen.
  forms::screen::SetChangeHandler([] {
    if (timer::TimerWindow* window = timer::WindowInUseIfLoaded()) window->PlaceWindow();
  });
}

void ShowRefusal() {
  forms::MsgBox("程序已启动", forms::MessageBoxKind::Warning, "错误提示");
}

// A timer asked for on a command line starts exactly as if the length were typed and the button
// pressed; the setup window loads, but is not shown.
void StartAsAsked(const StartRequest& request) {
  setup::SetupWindow& setupWindow = setup::setupWindow();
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
forms::HandoverAnswer OnLaterStart(std::string_view bytes) {
  const std::optional<StartRequest> request = DecodeHandover(bytes);
  if (!request) {
    forms::app::LogEvent("Refused a later start's request that this program does not make");
    return forms::HandoverAnswer::Refused;
  }
  if (request->action == StartAction::Adjust) {
    // A change to a timer that runs; with none, the later start says so.
    if (timer::RunningTimer() == nullptr) return forms::HandoverAnswer::NothingRunning;
    forms::Defer([seconds = request->adjustSeconds] {
      if (timer::TimerWindow* running = timer::RunningTimer()) running->AdjustBy(seconds);
    });
    return forms::HandoverAnswer::Taken;
  }
  if (request->action == StartAction::ShowSetup) {
    // The tray icon is the way back to the program; without one, its menu comes to the pointer.
    if (forms::SystemTrayAvailable()) return forms::HandoverAnswer::TrayShown;
    forms::Defer([] { tray::trayMenu().Popup(); });
    return forms::HandoverAnswer::Taken;
  }
  forms::Defer([request = *request] {
    // A timer that runs stops only when the speaker says so.
    if (timer::RunningTimer() != nullptr) {
      if (forms::MsgBox(tray::kStopQuestion, forms::MessageBoxKind::Question, "提示") !=
          forms::MessageBoxAnswer::Yes) {
        return;
      }
      if (forms::Form* stopped = timer::WindowInUseIfLoaded()) stopped->Unload();
    }
    StartAsAsked(request);
  });
  return forms::HandoverAnswer::Taken;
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
    forms::app::PrintError(kNothingRunningLine);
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

void Main(const StartRequest& request) {
  if (forms::app::PrevInstance()) {
    HandOver(request);
    return;
  }
  if (request.action == StartAction::Adjust) {
    // A minute more or less is for a timer that runs, and there is no program running at all.
    forms::app::PrintError(kNothingRunningLine);
    forms::app::End(kNothingRunningStatus);
    return;
  }
  ConnectWindows();
  forms::app::ListenForLaterStarts(OnLaterStart);
  // The About window hosts the tray icon. It loads once the first window is on screen: the
  // speaker sees that window sooner, and the icon comes a moment later.
  forms::WhenShownWindowsAppear([] { tray::aboutWindow().Hide(); });
  StartAsAsked(request);
}

void PrepareAhead() {
  // The setup window loads at every start, shown or not.
  setup::DecodePictureAhead();
}

void ResetProgram() {
  popup::DiscardReminder();
  timer::DiscardTimerWindows();
  setup::DiscardSetupWindow();
  tray::DiscardOptionsWindow();
  tray::DiscardAboutWindow();
  forms::CollectUnloadedForms();
  timer::SetCurrentMode(timer::TimerMode::None);
  timer::SetTalkLength(std::nullopt);
  timer::SetCountUpTarget(std::nullopt);
  popup::SetReminderScreen(0);
  ConnectWindows();
}

}  // namespace app
