// The forms run-time's services on a Qt 6 Widgets desktop.
//
// Implemented features:
//  [X] Window peers (see QtWindow.h) and timers on a monotonic schedule (see QtTimers.h).
//  [X] Work put off until the shown windows are exposed and painted (a second at most).
//  [X] Tasks handed over from any thread, run by the event loop (also a nested one), one queued
//      call waking it at a time; dropped once Quit is called or the event loop ends.
//  [X] Hooks on user controls' windows and pointer-departure notices (see QtUserControl.h).
//  [X] Message boxes: text, title, icon and buttons from the classic style value; stays on top.
//  [X] Text measuring in the resolved font, lines separated by "\n" or "\r\n".
//  [X] Primary screen size in pixels and twips per pixel from its logical dots per inch; every
//      screen's whole area (see Screens) and the part of it panels leave free (its available
//      geometry).
//  [X] System colours from the application palette.
//  [X] Single instance: a per-user lock file in a folder only the user can write, recovered when
//      its owner has died.
//  [X] Application folder, installed data folder, the user's XDG settings folder, event
//      processing, quitting at once (also from nested loops), log.
//  [X] Tray icons, balloons and popup menus (see QtTray.h).
//  [X] The colour dialog (QColorDialog), modal and on top.
//  [X] File, http and https URLs opened with the desktop's default program; nothing else.
//  [X] Keys for the whole desktop on X11 (see QtGlobalKeys.h).
//  [X] Sounds from the resources through Qt Multimedia (see QtSound.h).
//  [ ] The system log: the event log goes to standard error only.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QTranslator>
#include <functional>
#include <memory>
#include <optional>

#include "forms/Platform.h"
#include "forms/UiTaskQueue.h"
#include "platform/qt/QtGlobalKeys.h"
#include "platform/qt/QtHandover.h"
#include "platform/qt/QtSound.h"
#include "platform/qt/QtTimers.h"
#include "platform/qt/QtTray.h"

namespace qtplatform {

class QtPlatform final : public forms::Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  std::unique_ptr<forms::WindowPeer> CreateWindowPeer(forms::Form& form) override;
  void StartTimer(forms::Timer& timer) override;
  void StopTimer(forms::Timer& timer) override;
  void AfterShownWindowsAppear(std::function<void()> task) override;
  void RunOnUiThread(std::function<void()> task) override;
  forms::MessageBoxAnswer ShowMessageBox(std::string_view text, forms::MessageBoxKind kind,
                                         std::string_view title) override;
  forms::TextExtent MeasureText(const forms::Font& font, std::string_view text) override;
  forms::ScreenMetrics Screen() override;
  std::vector<forms::PixelRect> Screens() override;
  std::vector<forms::PixelRect> WorkAreas() override;
  std::vector<std::string> ScreenNames() override;
  forms::OleColor SystemColor(forms::SystemColour colour) override;
  void DoEvents() override;
  void Quit(int exitStatus) override;
  std::string AppFolder() override;
  std::string InstalledDataFolder() override;
  std::string UserSettingsFolder() override;
  std::string SystemLanguage() override;
  void UseLanguage(std::string_view language) override;
  bool PrevInstance() override;
  std::int64_t LocalTimeMs() override;
  void PrintError(std::string_view text) override;
  void ListenForLaterStarts(
      std::function<forms::HandoverAnswer(std::string_view)> onRequest) override;
  std::optional<forms::HandoverAnswer> HandToRunningCopy(std::string_view request) override;
  void LogEvent(std::string_view text) override;
  forms::HookResult HookControlEvents(forms::UserControl& control,
                                      forms::ControlEventHook& hook) override;
  void UnhookControlEvents(forms::UserControl& control, forms::ControlEventHook& hook) override;
  void RequestPointerLeft(forms::UserControl& control) override;
  void EndControlWindow(forms::UserControl& control) override;
  bool TrayAvailable() override;
  void ShowTrayIcon(std::string_view picture, std::string_view tooltip) override;
  void ShowTrayBalloon(std::string_view title, std::string_view text,
                       forms::BalloonIcon icon) override;
  void RemoveTrayIcon() override;
  forms::Menu* PopupMenu(forms::Menu& menu) override;
  std::optional<forms::OleColor> ChooseColor(forms::OleColor initial) override;
  bool OpenUrl(std::string_view url) override;
  forms::GrabResult GrabGlobalKey(forms::KeyChord chord) override;
  void ReleaseGlobalKey(forms::KeyChord chord) override;
  void PlaySound(std::string_view resourceName) override;

  // True once Quit was called; the caller then does not enter the event loop.
  bool QuitRequested() const { return quitRequested_; }
  int ExitStatus() const { return exitStatus_; }

 private:
  TimerScheduler timers_;
  TrayIcon trayIcon_;
  GlobalKeys globalKeys_;
  SoundPlayer sounds_;
  std::filesystem::path LaterStartSocket() const;

  std::unique_ptr<QLockFile> instanceLock_;
  // Qt's own texts (the message boxes' buttons, the colour dialog) in the program's language.
  std::unique_ptr<QTranslator> qtTexts_;
  // Where the lock lies, and beside it the socket later starts reach this copy by; empty when
  // there is no private folder for them.
  std::filesystem::path runtimeFolder_;
  std::unique_ptr<LaterStartListener> laterStarts_;
  std::optional<bool> otherInstance_;
  bool quitRequested_ = false;
  int exitStatus_ = 0;
  forms::UiTaskQueue uiTasks_;
  // Lives in the user-interface thread: the calls that wake the event loop for uiTasks_ are
  // queued to it, and go with it, unrun, when the platform ends.
  QObject uiTaskWaker_;
};

}  // namespace qtplatform
