#include "platform/win32/Win32Platform.h"

#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "forms/AsciiText.h"
#include "forms/Menu.h"
#include "forms/Resources.h"
#include "forms/Runtime.h"
#include "forms/Trace.h"
#include "forms/Tray.h"
#include "platform/win32/Win32Convert.h"
#include "platform/win32/Win32Handover.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32UserControl.h"
#include "platform/win32/Win32Utf16.h"
#include "platform/win32/Win32Window.h"
#include "settings/ProgramSettings.h"
#include "settings/SystemFiles.h"

#undef ChooseColor
#undef PlaySound

namespace win32 {
namespace {

constexpr wchar_t kProgramClass[] = L"SpeakerTimerProgram";
// One name per program and user logon; the system releases it when the process ends, however.
constexpr wchar_t kInstanceMutex[] = L"Local\\SpeakerTimer.SingleInstance";
constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT kTimerDueMessage = WM_APP + 2;
// Tasks handed over from other threads wait (RunOnUiThread).
constexpr UINT kUiTasksMessage = WM_APP + 3;
// The program window's one WM_TIMER: the shown windows have painted.
constexpr UINT_PTR kShownWindowsPaintedTimer = 1;

Win32Platform* g_platform = nullptr;

// "%E6%BC%94" and the like back to their bytes.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() + 0 && i + 2 <= text.size() - 1) {
      const auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
      };
      const int high = hex(text[i + 1]);
      const int low = hex(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The folder of the exe, without a separator at the end.
std::wstring WideAppFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\'));
}

// `path` made absolute, with "." and ".." resolved and "/" turned into "\\".
std::wstring FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  full.resize(length < size ? length : 0);
  return full;
}

// True when both paths name the same file or folder, however each is spelled (case, short names,
// links).
bool SameFile(const std::wstring& a, const std::wstring& b) {
  BY_HANDLE_FILE_INFORMATION infoA{};
  BY_HANDLE_FILE_INFORMATION infoB{};
  for (const auto& [path, info] : {std::pair{&a, &infoA}, std::pair{&b, &infoB}}) {
    const HANDLE file =
        CreateFileW(path->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, info) != 0;
    CloseHandle(file);
    if (!known) return false;
  }
  return infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
         infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
}

}  // namespace

Win32Platform::Win32Platform(HINSTANCE instance) : instance_(instance) {
  g_platform = this;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW program{};
  program.cbSize = sizeof program;
  program.lpfnWndProc = ProgramProc;
  program.hInstance = instance;
  program.lpszClassName = kProgramClass;
  RegisterClassExW(&program);
  // A hidden top-level window, not a message-only one: those never hear broadcasts such as
  // TaskbarCreated.
  programWindow_ = CreateWindowExW(WS_EX_TOOLWINDOW, kProgramClass, L"speaker-timer", WS_POPUP, 0,
                                   0, 0, 0, nullptr, nullptr, instance, nullptr);
  RegisterWindowClasses(instance, programWindow_);
  timers_ = std::make_unique<TimerScheduler>(programWindow_, kTimerDueMessage);
  tray_ = std::make_unique<TrayIcon>(programWindow_, kTrayMessage);
  globalKeys_ = std::make_unique<GlobalKeys>(programWindow_);
}

Win32Platform::~Win32Platform() {
  uiTasks_.Close();
  tray_.reset();
  globalKeys_.reset();
  timers_.reset();
  if (programWindow_ != nullptr) DestroyWindow(programWindow_);
  if (instanceMutex_ != nullptr) CloseHandle(instanceMutex_);
  g_platform = nullptr;
}

LRESULT CALLBACK Win32Platform::ProgramProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (g_platform != nullptr && g_platform->programWindow_ == window) {
    return g_platform->HandleProgramMessage(message, wParam, lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Platform::HandleProgramMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) return ReceiveLaterStart(wParam, lParam, onLaterStart_);
  if (message == kTimerDueMessage) {
    timers_->OnDue();
    return 0;
  }
  if (message == kUiTasksMessage) {
    uiTasks_.RunPending();
    return 0;
  }
  if (message == WM_TIMER && wParam == kShownWindowsPaintedTimer) {
    KillTimer(programWindow_, kShownWindowsPaintedTimer);
    for (const std::function<void()>& task : std::exchange(afterShown_, {})) forms::Dispatch(task);
    return 0;
  }
  if (message == kTrayMessage) {
    if (const std::optional<forms::TrayClick> click = TrayIcon::ClickOf(lParam)) {
      forms::Dispatch([&] { forms::TrayClicked(*click); });
    }
    return 0;
  }
  if (tray_ != nullptr && tray_->TaskbarRecreated(message)) return 0;
  if (message == WM_HOTKEY && globalKeys_ != nullptr) {
    globalKeys_->Pressed(wParam);
    return 0;
  }
  if (message == WM_DISPLAYCHANGE) {
    forms::screen::ScreensChanged();
    return 0;
  }
  return DefWindowProcW(programWindow_, message, wParam, lParam);
}

std::unique_ptr<forms::WindowPeer> Win32Platform::CreateWindowPeer(forms::Form& form) {
  return std::make_unique<Win32WindowPeer>(form);
}

void Win32Platform::StartTimer(forms::Timer& timer) {
  timers_->Start(timer);
}

void Win32Platform::StopTimer(forms::Timer& timer) {
  timers_->Stop(timer);
}

void Win32Platform::AfterShownWindowsAppear(std::function<void()> task) {
  afterShown_.push_back(std::move(task));
  // A WM_TIMER is made only when no other message waits, WM_PAINT included: it comes after the
  // windows shown so far have painted.
  SetTimer(programWindow_, kShownWindowsPaintedTimer, USER_TIMER_MINIMUM, nullptr);
}

void Win32Platform::RunOnUiThread(std::function<void()> task) {
  if (!uiTasks_.Add(std::move(task))) return;
  // The window belongs to the user-interface thread; its message queue takes posts from any.
  // Should that queue be full, the next hand-over posts again.
  if (programWindow_ == nullptr || !PostMessageW(programWindow_, kUiTasksMessage, 0, 0)) {
    uiTasks_.WakeFailed();
  }
}

HWND Win32Platform::DialogOwner() const {
  // The active window, when it is one the user sees. After the tray menu it is the program's
  // hidden window, which would leave the box to open behind the program's own windows that float
  // on top: the form window active last owns it then, so the box comes in front of it.
  const HWND active = GetActiveWindow();
  if (active != nullptr && active != programWindow_ && IsWindowVisible(active)) return active;
  return LastActivatedFormWindow();
}

forms::MessageBoxAnswer Win32Platform::ShowMessageBox(std::string_view text,
                                                      forms::MessageBoxKind kind,
                                                      std::string_view title) {
  const UINT style = kind == forms::MessageBoxKind::Question ? MB_YESNO | MB_ICONQUESTION
                                                             : MB_OK | MB_ICONEXCLAMATION;
  const int answer = MessageBoxW(DialogOwner(), Wide(text).c_str(), Wide(title).c_str(),
                                 style | MB_TOPMOST | MB_SETFOREGROUND);
  if (kind == forms::MessageBoxKind::Question) {
    return answer == IDYES ? forms::MessageBoxAnswer::Yes : forms::MessageBoxAnswer::No;
  }
  return forms::MessageBoxAnswer::Ok;
}

forms::TextExtent Win32Platform::MeasureText(const forms::Font& font, std::string_view text) {
  HDC screen = GetDC(nullptr);
  const forms::TextExtent extent = win32::MeasureText(screen, font, text);
  ReleaseDC(nullptr, screen);
  return extent;
}

forms::ScreenMetrics Win32Platform::Screen() {
  forms::ScreenMetrics metrics;
  // The core's pixels are those of a 96-dpi screen (see ToDevice): 15 twips each.
  metrics.widthPixels = ToLogical(GetSystemMetrics(SM_CXSCREEN));
  metrics.heightPixels = ToLogical(GetSystemMetrics(SM_CYSCREEN));
  metrics.twipsPerPixelX = 15;
  metrics.twipsPerPixelY = 15;
  return metrics;
}

namespace {

struct MonitorList {
  std::vector<forms::PixelRect> areas;
  // What the taskbar and the application bars leave free of each monitor.
  std::vector<forms::PixelRect> workAreas;
  std::vector<std::string> names;
};

forms::PixelRect Logical(const RECT& rect) {
  return forms::PixelRect{ToLogical(rect.left), ToLogical(rect.top), ToLogical(rect.right),
                          ToLogical(rect.bottom)};
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC /*dc*/, LPRECT /*area*/, LPARAM data) {
  auto& list = *reinterpret_cast<MonitorList*>(data);
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  std::wstring name = info.szDevice;
  // "\\.\DISPLAY1" reads better as "DISPLAY1".
  if (name.rfind(L"\\\\.\\", 0) == 0) name = name.substr(4);
  const bool primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  list.areas.insert(primary ? list.areas.begin() : list.areas.end(), Logical(info.rcMonitor));
  list.workAreas.insert(primary ? list.workAreas.begin() : list.workAreas.end(),
                        Logical(info.rcWork));
  list.names.insert(primary ? list.names.begin() : list.names.end(), Utf8(name));
  return TRUE;
}

MonitorList Monitors() {
  MonitorList list;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
  return list;
}

}  // namespace

std::vector<forms::PixelRect> Win32Platform::Screens() {
  // The primary screen's top-left corner is the desktop's origin on Windows already.
  MonitorList list = Monitors();
  if (list.areas.empty()) return forms::Platform::Screens();
  return list.areas;
}

std::vector<forms::PixelRect> Win32Platform::WorkAreas() {
  MonitorList list = Monitors();
  if (list.workAreas.empty()) return forms::Platform::WorkAreas();
  return list.workAreas;
}

std::vector<std::string> Win32Platform::ScreenNames() {
  return Monitors().names;
}

namespace {

int SysColorIndex(forms::SystemColour colour) {
  switch (colour) {
    case forms::SystemColour::ScrollBar:
      return COLOR_SCROLLBAR;
    case forms::SystemColour::Desktop:
      return COLOR_BACKGROUND;
    case forms::SystemColour::ActiveCaption:
      return COLOR_ACTIVECAPTION;
    case forms::SystemColour::InactiveCaption:
      return COLOR_INACTIVECAPTION;
    case forms::SystemColour::Menu:
      return COLOR_MENU;
    case forms::SystemColour::Window:
      return COLOR_WINDOW;
    case forms::SystemColour::WindowFrame:
      return COLOR_WINDOWFRAME;
    case forms::SystemColour::MenuText:
      return COLOR_MENUTEXT;
    case forms::SystemColour::WindowText:
      return COLOR_WINDOWTEXT;
    case forms::SystemColour::CaptionText:
      return COLOR_CAPTIONTEXT;
    case forms::SystemColour::ActiveBorder:
      return COLOR_ACTIVEBORDER;
    case forms::SystemColour::InactiveBorder:
      return COLOR_INACTIVEBORDER;
    case forms::SystemColour::AppWorkspace:
      return COLOR_APPWORKSPACE;
    case forms::SystemColour::Highlight:
      return COLOR_HIGHLIGHT;
    case forms::SystemColour::HighlightText:
      return COLOR_HIGHLIGHTTEXT;
    case forms::SystemColour::ButtonFace:
      return COLOR_BTNFACE;
    case forms::SystemColour::ButtonShadow:
      return COLOR_BTNSHADOW;
    case forms::SystemColour::GrayText:
      return COLOR_GRAYTEXT;
    case forms::SystemColour::ButtonText:
      return COLOR_BTNTEXT;
    case forms::SystemColour::InactiveCaptionText:
      return COLOR_INACTIVECAPTIONTEXT;
    case forms::SystemColour::ButtonHighlight:
      return COLOR_BTNHIGHLIGHT;
    case forms::SystemColour::DarkShadow3D:
      return COLOR_3DDKSHADOW;
    case forms::SystemColour::Light3D:
      return COLOR_3DLIGHT;
    case forms::SystemColour::TooltipText:
      return COLOR_INFOTEXT;
    case forms::SystemColour::TooltipBackground:
      return COLOR_INFOBK;
    case forms::SystemColour::HotTrack:
      return COLOR_HOTLIGHT;
    case forms::SystemColour::GradientActiveCaption:
      return COLOR_GRADIENTACTIVECAPTION;
    case forms::SystemColour::GradientInactiveCaption:
      return COLOR_GRADIENTINACTIVECAPTION;
    case forms::SystemColour::MenuHighlight:
      return COLOR_MENUHILIGHT;
    case forms::SystemColour::MenuBar:
      return COLOR_MENUBAR;
  }
  return COLOR_WINDOWTEXT;
}

}  // namespace

forms::OleColor Win32Platform::SystemColor(forms::SystemColour colour) {
  return static_cast<forms::OleColor>(GetSysColor(SysColorIndex(colour)));
}

void Win32Platform::DoEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (TranslateFormKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Platform::Quit(int exitStatus) {
  uiTasks_.Close();
  quitRequested_ = true;
  exitStatus_ = exitStatus;
  PostQuitMessage(exitStatus);
}

int Win32Platform::Run() {
  MSG message;
  while (!quitRequested_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) break;
    if (TranslateFormKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // However the loop ended, the program is on its way out.
  uiTasks_.Close();
  return exitStatus_;
}

std::string Win32Platform::AppFolder() {
  return Utf8(WideAppFolder());
}

// The installer marks the copy it puts into the user's programs folder with a file beside the exe
// (packaging/windows/speaker-timer.wxs); a copy unpacked from the zip has none. The pages lie
// beside the exe either way.
std::string Win32Platform::InstalledDataFolder() {
  return settings::MarkedInstallationFolder(AppFolder());
}

// %APPDATA%\speaker-timer: the roaming profile, where Windows programs keep a user's settings.
std::string Win32Platform::UserSettingsFolder() {
  wchar_t appData[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData) != S_OK) {
    return {};
  }
  return Utf8(std::wstring(appData) + L"\\speaker-timer");
}

std::int64_t Win32Platform::LocalTimeMs() {
  // The local time read as if it were UTC gives the local milliseconds since the epoch.
  SYSTEMTIME local;
  GetLocalTime(&local);
  FILETIME asFileTime;
  if (!SystemTimeToFileTime(&local, &asFileTime)) return 0;
  ULARGE_INTEGER ticks;  // 100 ns since 1601-01-01
  ticks.LowPart = asFileTime.dwLowDateTime;
  ticks.HighPart = asFileTime.dwHighDateTime;
  constexpr std::int64_t kEpochIn1601Ms = 11'644'473'600'000;
  return static_cast<std::int64_t>(ticks.QuadPart / 10'000) - kEpochIn1601Ms;
}

void Win32Platform::PrintError(std::string_view text) {
  // A program of the Windows subsystem has no console of its own: the text goes to the one it
  // was started from, if any.
  if (GetStdHandle(STD_ERROR_HANDLE) == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stderr);
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

std::string UserUiLanguage() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return {};
  return Utf8(name);
}

std::string Win32Platform::SystemLanguage() {
  return UserUiLanguage();
}

bool Win32Platform::PrevInstance() {
  if (!otherInstance_) {
    instanceMutex_ = CreateMutexW(nullptr, FALSE, kInstanceMutex);
    otherInstance_ = instanceMutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
  }
  return *otherInstance_;
}

std::optional<forms::HandoverAnswer> Win32Platform::HandToRunningCopy(std::string_view request) {
  return HandToWindowOfClass(kProgramClass, programWindow_, request);
}

void Win32Platform::LogEvent(std::string_view text) {
  OutputDebugStringW((Wide(text) + L"\n").c_str());
  // Seen when the program runs from a console, or under Wine.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

forms::HookResult Win32Platform::HookControlEvents(forms::UserControl& control,
                                                   forms::ControlEventHook& hook) {
  return HookControlWindow(control, hook);
}

void Win32Platform::UnhookControlEvents(forms::UserControl& control,
                                        forms::ControlEventHook& hook) {
  UnhookControlWindow(control, hook);
}

void Win32Platform::RequestPointerLeft(forms::UserControl& control) {
  win32::RequestPointerLeft(control);
}

void Win32Platform::EndControlWindow(forms::UserControl& control) {
  win32::EndControlWindow(control);
}

bool Win32Platform::TrayAvailable() {
  // Every Windows desktop has a notification area; the icon is added again should the taskbar
  // come later.
  return true;
}

void Win32Platform::ShowTrayIcon(std::string_view picture, std::string_view tooltip) {
  tray_->Show(picture, tooltip);
}

void Win32Platform::ShowTrayBalloon(std::string_view title, std::string_view text,
                                    forms::BalloonIcon icon) {
  tray_->ShowBalloon(title, text, icon);
}

void Win32Platform::RemoveTrayIcon() {
  tray_->Remove();
}

forms::Menu* Win32Platform::PopupMenu(forms::Menu& menu) {
  return ExecPopupMenu(menu, programWindow_);
}

namespace {

// The colour dialog floats above the program's always-on-top windows, as its message boxes do
// (MB_TOPMOST), and comes to the front with the keyboard.
UINT_PTR CALLBACK ColourDialogHook(HWND dialog, UINT message, WPARAM /*wParam*/,
                                   LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) {
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetForegroundWindow(dialog);
    // The dialog gives the keyboard to its first control.
    return TRUE;
  }
  return 0;
}

}  // namespace

std::optional<forms::OleColor> Win32Platform::ChooseColor(forms::OleColor initial) {
  static COLORREF customColors[16] = {};
  CHOOSECOLORW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = DialogOwner();
  dialog.rgbResult = ToColorRef(initial);
  dialog.lpCustColors = customColors;
  dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR | CC_ENABLEHOOK;
  dialog.lpfnHook = ColourDialogHook;
  if (!ChooseColorW(&dialog)) return std::nullopt;
  return static_cast<forms::OleColor>(dialog.rgbResult & 0x00FFFFFFu);
}

bool Win32Platform::OpenUrl(std::string_view url) {
  std::wstring target;
  if (forms::StartsWithIgnoringAsciiCase(url, "http://") ||
      forms::StartsWithIgnoringAsciiCase(url, "https://")) {
    target = Wide(url);
  } else if (forms::StartsWithIgnoringAsciiCase(url, "file:///")) {
    // Only the pages shipped beside the exe: file:///C:/folder/help.html.
    target = FullPath(Wide(PercentDecoded(url.substr(8))));
    const std::size_t nameStart = target.find_last_of(L'\\');
    if (nameStart == std::wstring::npos ||
        !SameFile(target.substr(0, nameStart + 1), WideAppFolder() + L'\\') ||
        settings::KindOfFile(Utf8(target)) != settings::FileKind::RegularFile) {
      return false;
    }
  } else {
    return false;
  }
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

forms::GrabResult Win32Platform::GrabGlobalKey(forms::KeyChord chord) {
  return globalKeys_->Grab(chord);
}

void Win32Platform::ReleaseGlobalKey(forms::KeyChord chord) {
  globalKeys_->Release(chord);
}

void Win32Platform::PlaySound(std::string_view resourceName) {
  // The WAVE resource of this name; silence without a sound device.
  PlaySoundW(Wide(resourceName).c_str(), instance_, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

}  // namespace win32
