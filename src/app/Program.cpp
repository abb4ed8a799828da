#include "app/Program.h"

#include "forms/Runtime.h"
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
  });
  // A screen added or removed: the digits go back to the top right of their screen.
  forms::screen::SetChangeHandler([] {
    if (timer::TimerWindow* window = timer::WindowInUseIfLoaded()) window->PlaceWindow();
  });
}

}  // namespace

void Main(const StartRequest& request) {
  if (forms::app::PrevInstance()) {
    forms::MsgBox("程序已启动", forms::MessageBoxKind::Warning, "错误提示");
    forms::app::End();
    return;
  }
  ConnectWindows();
  // The About window hosts the tray icon. It loads once the first window is on screen: the
  // speaker sees that window sooner, and the icon comes a moment later.
  forms::WhenShownWindowsAppear([] { tray::aboutWindow().Hide(); });
  setup::SetupWindow& setupWindow = setup::setupWindow();
  switch (request.action) {
    case StartAction::Countdown:
      // Exactly what typing the length and pressing the countdown button does; the setup window
      // loads, but is never shown.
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
