// The tray menu: the speaker's remote control for the running timer. It stops the timing (back to
// the setup window), pauses and continues it, hides and shows the digits, sets their colour, shows
// the About window and ends the program. Every command but Exit and About acts on the timer window
// in use (timer::Timers::WindowInUse). It lives as long as the About window, that is for the whole
// run.
#pragma once

#include "forms/CommonDialog.h"
#include "forms/Menu.h"
#include "forms/Translation.h"

namespace tray {

constexpr const char* kStopQuestion = forms::TrNoop("确定要重新设置倒计时时间?");
// The switching captions of pauseItem and hideItem.
constexpr const char* kPauseCaption = forms::TrNoop("计时暂停");
constexpr const char* kContinueCaption = forms::TrNoop("继续计时");
constexpr const char* kHideCaption = forms::TrNoop("隐藏");
constexpr const char* kShowCaption = forms::TrNoop("显示");
constexpr const char* kAddMinuteCaption = forms::TrNoop("加一分钟");
constexpr const char* kTakeMinuteCaption = forms::TrNoop("减一分钟");

class TrayWindows;

class TrayMenu {
 public:
  // The commands act on what `tray` reaches.
  explicit TrayMenu(TrayWindows& tray);
  TrayMenu(const TrayMenu&) = delete;
  TrayMenu& operator=(const TrayMenu&) = delete;

  forms::Menu menu;
  // Where the desktop has no tray, and so no tooltip: the timer's end, greyed.
  forms::Menu endItem;
  forms::Menu stopItem;
  forms::Menu pauseItem;
  forms::Menu hideItem;
  forms::Menu addMinuteItem;
  forms::Menu takeMinuteItem;
  forms::Menu firstSeparator;
  forms::Menu colourItem;
  forms::Menu optionsItem;
  forms::Menu exitItem;
  forms::Menu secondSeparator;
  forms::Menu aboutItem;
  // Keeps the colour of its last confirmed choice for the whole run.
  forms::CommonDialog colourDialog;

  // Pops the menu up at the mouse; a chosen item's command has run when it returns. The pause and
  // hide items first take the captions that say what they will do to the timer in use, so they
  // stay true across a stop, a new start and the digits hidden at time-up.
  void Popup();

  // Asks, then unloads the timer window in use and shows the setup window again.
  void OnStopClicked();
  void OnPauseClicked();
  void OnHideClicked();
  // A minute more or less for the timer that runs (TimerWindow::AdjustBy).
  void OnAddMinuteClicked();
  void OnTakeMinuteClicked();
  void OnColourClicked();
  void OnOptionsClicked();
  void OnExitClicked();
  void OnAboutClicked();
  // A middle-button press on the digits: where the desktop has no tray, it pops up the menu.
  void OnDigitsMenuRequested();

  // Gives the pause and hide items the captions that say what they will do to the timer in use,
  // and, without a tray, the end item what the timer says of its end.
  void ShowTimerState();

 private:
  TrayWindows& tray_;
};

}  // namespace tray
