// The forms run-time's services on Windows, through the Win32 API (Unicode functions; the core's
// UTF-8 text is converted at this boundary, see Win32Text.h).
//
// Implemented features:
//  [X] Window peers (see Win32Window.h) and drift-free timers (see Win32Timers.h).
//  [X] Work put off until the shown windows have painted (a WM_TIMER of the program window).
//  [X] Tasks handed over from any thread, run by the program window when a message posted to it
//      arrives (one message for all the tasks that came meanwhile); dropped once Quit is called
//      or the message loop ends.
//  [X] Hooks on user controls' windows by subclassing, pointer departures (see Win32UserControl.h).
//  [X] Message boxes (MessageBoxW): warning with OK, question with Yes and No; on top.
//  [X] Text measuring with GDI in the font asked for, lines separated by "\n" or "\r\n".
//  [X] Primary screen size in the core's pixels (those of a 96-dpi screen, 15 twips each; the
//      windows scale them to the device's, per-monitor DPI aware by the manifest); every screen
//      with EnumDisplayMonitors, the primary first, with its device name and its work area (what
//      the taskbar leaves free).
//  [X] System colours (GetSysColor).
//  [X] Single instance: a named mutex per logon session (Local\), which the system releases when
//      the process dies; later starts reach the running copy (see Win32Handover.h).
//  [X] Application folder (beside the exe: the shipped pages, and the settings of a portable
//      copy), event processing, quitting, the event log (OutputDebugStringW and standard error).
//  [X] An installed copy (the installer's marker file beside the exe, settings::kInstalledMarker)
//      keeps its settings in the user's roaming profile, %APPDATA%\speaker-timer.
//  [X] The tray icon and popup menus (see Win32Tray.h).
//  [X] The colour dialog (ChooseColorW).
//  [X] Links with ShellExecuteW: http and https, and pages shipped beside the exe; nothing else.
//  [X] Keys for the whole desktop (see Win32GlobalKeys.h).
//  [X] The chime with PlaySoundW from the exe's WAVE resource.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "forms/Platform.h"
#include "forms/UiTaskQueue.h"
#include "platform/win32/Win32GlobalKeys.h"
#include "platform/win32/Win32Timers.h"
#include "platform/win32/Win32Tray.h"

// The system headers name their ANSI-or-Unicode variants with macros; the forms' services of the
// same names are meant here, and the code calls the W functions by their full names.
#undef ChooseColor
#undef PlaySound

namespace win32 {

// The language of the user's Windows as a locale name ("en-US", "zh-CN"); empty if it has none.
std::string UserUiLanguage();

class Win32Platform final : public forms::Platform {
 public:
  explicit Win32Platform(HINSTANCE instance);
  ~Win32Platform() override;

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
  bool PrevInstance() override;
  std::int64_t LocalTimeMs() override;
  void PrintError(std::string_view text) override;
  void ListenForLaterStarts(
      std::function<forms::HandoverAnswer(std::string_view)> onRequest) override {
    onLaterStart_ = std::move(onRequest);
  }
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

  // Runs the message loop until Quit; returns the exit status.
  int Run();
  bool QuitRequested() const { return quitRequested_; }
  int ExitStatus() const { return exitStatus_; }

 private:
  static LRESULT CALLBACK ProgramProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleProgramMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HWND DialogOwner() const;

  HINSTANCE instance_;
  // The hidden window that receives the tray's, the timers' and the hot keys' messages, and owns
  // the windows kept out of the taskbar.
  HWND programWindow_ = nullptr;
  std::unique_ptr<TimerScheduler> timers_;
  HANDLE instanceMutex_ = nullptr;
  std::optional<bool> otherInstance_;
  std::function<forms::HandoverAnswer(std::string_view)> onLaterStart_;
  bool quitRequested_ = false;
  int exitStatus_ = 0;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<GlobalKeys> globalKeys_;
  // Tasks waiting for the shown windows to paint (AfterShownWindowsAppear).
  std::vector<std::function<void()>> afterShown_;
  // Tasks handed over from other threads (RunOnUiThread).
  forms::UiTaskQueue uiTasks_;
};

}  // namespace win32
