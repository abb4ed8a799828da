#include "tray/TrayMenu.h"

#include <cstdint>
#include <string>

#include "forms/Runtime.h"
#include "forms/Translation.h"
#include "forms/Tray.h"
#include "popup/Reminder.h"
#include "settings/ProgramSettings.h"
#include "setup/SetupWindow.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "timer/Timers.h"
#include "tray/AboutWindow.h"
#include "tray/OptionsWindow.h"
#include "tray/TrayIcon.h"
#include "tray/TrayWindows.h"

namespace tray {

TrayMenu::TrayMenu(TrayWindows& tray)
    : menu("trayMenu", forms::Tr("菜单")),
      endItem(menu, "endItem", ""),
      stopItem(menu, "stopItem", forms::Tr("计时停止")),
      pauseItem(menu, "pauseItem", forms::Tr(kPauseCaption)),
      hideItem(menu, "hideItem", forms::Tr(kHideCaption)),
      addMinuteItem(menu, "addMinuteItem", forms::Tr(kAddMinuteCaption)),
      takeMinuteItem(menu, "takeMinuteItem", forms::Tr(kTakeMinuteCaption)),
      firstSeparator(menu, "firstSeparator", "-"),
      colourItem(menu, "colourItem", forms::Tr("设置计时数字颜色(&S)")),
      optionsItem(menu, "optionsItem", forms::Tr("选项(&O)...")),
      exitItem(menu, "exitItem", forms::Tr("退出(&X)")),
      secondSeparator(menu, "secondSeparator", "-"),
      aboutItem(menu, "aboutItem", forms::Tr("关于(&A)")),
      tray_(tray) {
  stopItem.onClick = [this] { OnStopClicked(); };
  pauseItem.onClick = [this] { OnPauseClicked(); };
  hideItem.onClick = [this] { OnHideClicked(); };
  addMinuteItem.onClick = [this] { OnAddMinuteClicked(); };
  takeMinuteItem.onClick = [this] { OnTakeMinuteClicked(); };
  endItem.SetEnabled(false);
  endItem.SetVisible(false);
  colourItem.onClick = [this] { OnColourClicked(); };
  optionsItem.onClick = [this] { OnOptionsClicked(); };
  exitItem.onClick = [this] { OnExitClicked(); };
  aboutItem.onClick = [this] { OnAboutClicked(); };
}

void TrayMenu::Popup() {
  ShowTimerState();
  forms::PopupMenu(menu);
}

void TrayMenu::ShowTimerState() {
  const timer::TimerWindow* window = tray_.Timers().RunningTimer();
  // Without a timer there is nothing to stop, pause or hide: the items wait, greyed, for one.
  const bool running = window != nullptr;
  for (forms::Menu* item : {&stopItem, &pauseItem, &hideItem, &addMinuteItem, &takeMinuteItem}) {
    item->SetEnabled(running);
  }
  const std::string end = running ? window->EndInView() : "";
  endItem.SetCaption(end);
  endItem.SetVisible(!end.empty() && !forms::SystemTrayAvailable());
  const bool ticking = !running || window->tickTimer.Enabled();
  const bool shown = !running || window->digits.Visible();
  pauseItem.SetCaption(ticking ? forms::Tr(kPauseCaption) : forms::Tr(kContinueCaption));
  hideItem.SetCaption(shown ? forms::Tr(kHideCaption) : forms::Tr(kShowCaption));
}

void TrayMenu::OnDigitsMenuRequested() {
  if (!forms::SystemTrayAvailable()) Popup();
}

void TrayMenu::OnStopClicked() {
  if (tray_.Timers().RunningTimer() == nullptr) return;
  if (forms::MsgBox(forms::Tr(kStopQuestion), forms::MessageBoxKind::Question, forms::Tr("提示")) !=
      forms::MessageBoxAnswer::Yes) {
    return;
  }
  tray_.Timers().EndWindowInUse();
  tray_.Setup().Get().Show();
}

void TrayMenu::OnPauseClicked() {
  timer::TimerWindow* window = tray_.Timers().RunningTimer();
  if (window == nullptr) return;
  // The timer's own state decides, so the command always does the right thing and fixes its
  // caption on use.
  forms::Timer& tickTimer = window->tickTimer;
  if (tickTimer.Enabled()) {
    window->SetPaused(true);
    pauseItem.SetCaption(forms::Tr(kContinueCaption));
  } else {
    window->SetPaused(false);
    pauseItem.SetCaption(forms::Tr(kPauseCaption));
  }
}

void TrayMenu::OnAddMinuteClicked() {
  if (timer::TimerWindow* window = tray_.Timers().RunningTimer()) window->AdjustBy(60);
}

void TrayMenu::OnTakeMinuteClicked() {
  if (timer::TimerWindow* window = tray_.Timers().RunningTimer()) window->AdjustBy(-60);
}

void TrayMenu::OnHideClicked() {
  timer::TimerWindow* window = tray_.Timers().RunningTimer();
  if (window == nullptr) return;
  // The caption decides, not the label: after a new start it may only switch the caption.
  if (hideItem.Caption() == forms::Tr(kHideCaption)) {
    window->digits.SetVisible(false);
    hideItem.SetCaption(forms::Tr(kShowCaption));
  } else {
    window->digits.SetVisible(true);
    hideItem.SetCaption(forms::Tr(kHideCaption));
  }
}

void TrayMenu::OnColourClicked() {
  // The dialog opens on the colour the digits have now; only a cancel changes nothing.
  timer::TimerWindow& window = tray_.Timers().WindowInUse();
  colourDialog.SetColor(window.DigitColor());
  if (!colourDialog.ShowColor()) return;
  const auto color = static_cast<std::int32_t>(colourDialog.Color());
  window.SetDigitColor(static_cast<forms::OleColor>(color));
  settings::WriteIni(tray_.Told(), settings::kSettingsSection, settings::kKeyDigitColor,
                     std::to_string(color), settings::kSettingsFile);
}

void TrayMenu::OnOptionsClicked() {
  tray_.Options().Show(forms::ShowMode::Modal);
}

void TrayMenu::OnExitClicked() {
  DeleteTrayIcon();
  if (forms::Form* form = tray_.Setup().IfLoaded()) form->Unload();
  if (forms::Form* form = tray_.Timers().CountdownIfLoaded()) form->Unload();
  if (forms::Form* form = tray_.Timers().CountUpIfLoaded()) form->Unload();
  if (forms::Form* form = tray_.OptionsIfLoaded()) form->Unload();
  // The program ends now, asking no other window: a reminder on screen vanishes with it,
  // without sliding away, and the About window's refusal to close does not apply.
  tray_.Reminder().Discard();
  forms::app::End();
}

void TrayMenu::OnAboutClicked() {
  tray_.About().Present();
}

}  // namespace tray
