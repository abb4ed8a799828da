// The services the core needs from a desktop. A backend (src/platform/qt for the real desktop,
// src/platform/sim for tests) implements this interface and installs itself with SetPlatform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Color.h"
#include "forms/ControlEvents.h"
#include "forms/Font.h"
#include "forms/GlobalKeys.h"
#include "forms/PixelRect.h"
#include "forms/Tray.h"

namespace forms {

class Form;
class Menu;
class Timer;
class UserControl;

enum class MessageBoxKind {
  Warning,   // an exclamation icon and an OK button
  Question,  // a question icon with Yes and No buttons
};
enum class MessageBoxAnswer { Ok, Yes, No };

// What the running copy answers a later start that handed it a request. The numbers travel
// between the two processes.
enum class HandoverAnswer : std::uint8_t {
  Refused = 0,         // not a request this program makes: nothing happens
  Taken = 1,           // the running copy does what was asked
  TrayShown = 2,       // nothing to do: the running copy has a tray icon to reach it by
  NothingRunning = 3,  // a change to the running timer, and no timer runs: nothing happens
};
// The answer a transported value stands for; nullopt for a value no running copy sends.
std::optional<HandoverAnswer> HandoverAnswerFromValue(std::uint64_t value);
// The longest request a later start may hand over; a longer one is refused unread.
constexpr std::size_t kMaxHandoverBytes = 1024;

struct ScreenMetrics {
  int widthPixels = 1280;
  int heightPixels = 800;
  int twipsPerPixelX = 15;
  int twipsPerPixelY = 15;
};

struct TextExtent {
  int width = 0;  // pixels
  int height = 0;
};

// The platform's side of one form's window. The form tells it when anything it shows changed;
// the peer then reads the form's state and brings the window up to date.
class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  // Geometry, visibility, flags, key colour or a control changed: update the window.
  virtual void Sync() = 0;
  // Let the user move the window with the mouse until the button is released. When the drag
  // ends, the form is moved to where the window was let go and then hears Form::DragEnded. A
  // move left to the desktop's window manager may end unseen: the form then learns the new
  // place, but not that the drag is over.
  virtual void StartDrag() = 0;
  // Run a nested message loop until the form is hidden or unloaded.
  virtual void RunModal() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual std::unique_ptr<WindowPeer> CreateWindowPeer(Form& form) = 0;

  // Schedules the timer's ticks: the first one interval from now, then one per interval until
  // StopTimer. Each tick calls Timer::Fire.
  virtual void StartTimer(Timer& timer) = 0;
  virtual void StopTimer(Timer& timer) = 0;

  // Runs `task` through Dispatch once the windows shown so far are on screen and painted, so
  // that work they do not need never holds them back. The default runs it as soon as no handler
  // is running (forms::Defer).
  virtual void AfterShownWindowsAppear(std::function<void()> task);

  // The one service that any thread may call; every other one belongs to the user-interface
  // thread, the thread that runs the event loop and with it every Dispatch. Returns at once;
  // `task` runs soon on the user-interface thread, inside a Dispatch of its own, after every task
  // handed over before it, from whatever thread. It never interrupts a handler, but may run in a
  // nested loop that one runs (a message box). Once the program began to quit (Quit, or the end of
  // its event loop), the tasks still waiting and every one handed over later are dropped unrun,
  // destroyed on the user-interface thread or on the calling one: what a task holds must not
  // wait for the user-interface thread as it goes. A thread that may still call while the
  // platform ends calls forms::RunOnUiThread (Runtime.h) instead.
  virtual void RunOnUiThread(std::function<void()> task) = 0;

  // Shows a modal message box and returns the button chosen; a box closed without a button
  // answers No to a question and OK to a warning.
  virtual MessageBoxAnswer ShowMessageBox(std::string_view text, MessageBoxKind kind,
                                          std::string_view title) = 0;

  // Size of `text` drawn in `font`, in pixels; lines are separated by "\n" or "\r\n".
  virtual TextExtent MeasureText(const Font& font, std::string_view text) = 0;

  // The primary screen.
  virtual ScreenMetrics Screen() = 0;
  // Every screen of the desktop as the pixels it covers, in the coordinates forms are placed in
  // (the primary screen's top-left corner is 0, 0), the primary screen first. The default is the
  // primary screen alone.
  virtual std::vector<PixelRect> Screens();
  // The part of each screen that windows may use, without the panels, docks and taskbars the
  // desktop keeps there: in the order and the coordinates of Screens(). The default is the whole
  // of each screen.
  virtual std::vector<PixelRect> WorkAreas() { return Screens(); }
  // The screens' names in the order of Screens(), as the desktop calls them (may be empty).
  virtual std::vector<std::string> ScreenNames() { return {}; }
  // The desktop's current value of one of its colours.
  virtual OleColor SystemColor(SystemColour colour) = 0;

  // Handles pending events and returns.
  virtual void DoEvents() = 0;
  // Ends the program at once with `exitStatus`.
  virtual void Quit(int exitStatus) = 0;

  // Folders are UTF-8 paths (forms/FilePath.h).
  // The folder of the program's executable.
  virtual std::string AppFolder() = 0;
  // Where an installed copy finds its shared files (the help pages); empty when this copy is not
  // an installed one (run from its build folder or from a folder of its own).
  virtual std::string InstalledDataFolder() { return {}; }
  // The folder where this user's settings for the program belong when it is installed; empty
  // when the system names none. It need not exist yet.
  virtual std::string UserSettingsFolder() { return {}; }
  // The user's language as the system says it: a locale name ("en_US.UTF-8", "zh-CN") or a list
  // of them ("fr_CA:fr:en"); empty when it says nothing.
  virtual std::string SystemLanguage() { return {}; }
  // The desktop's own texts in the program's windows (the buttons of its message boxes and
  // dialogs) from now on in this language, where the desktop has it.
  virtual void UseLanguage(std::string_view /*language*/) {}
  // True if another copy of the program runs for this user.
  virtual bool PrevInstance() = 0;
  virtual void LogEvent(std::string_view text) = 0;
  // The local wall-clock time: milliseconds since 1970-01-01 00:00 of the local time zone (the
  // UTC time plus the zone's offset now), so that each local midnight is a whole number of days.
  // The default, for a desktop without a clock, stays at that first midnight.
  virtual std::int64_t LocalTimeMs() { return 0; }
  // Writes `text` to the standard error of the terminal or script that started the program, if
  // it has one.
  virtual void PrintError(std::string_view /*text*/) {}

  // --- Later starts of the program; the defaults suit a desktop where none can reach it -------
  // From now on, each request that a later start by the same user hands over (HandToRunningCopy)
  // goes to `onRequest`, inside Dispatch, and its answer goes back to that start before anything
  // the handler deferred runs. Requests from another user, and requests longer than
  // kMaxHandoverBytes, are refused without reaching `onRequest`, and logged.
  virtual void ListenForLaterStarts(std::function<HandoverAnswer(std::string_view)> /*onRequest*/) {
  }
  // In a later start, while another copy runs (PrevInstance): hands `request` to that copy and
  // returns its answer, or nullopt when it does not answer within a few seconds.
  virtual std::optional<HandoverAnswer> HandToRunningCopy(std::string_view /*request*/) {
    return std::nullopt;
  }

  // --- Services for user controls; the defaults suit a backend that lacks them ------------
  // An event-log line of the error type.
  virtual void LogErrorEvent(std::string_view text) { LogEvent(text); }
  // Puts `hook` in front of the event handling of `control`'s window (ControlEvents.h) until
  // UnhookControlEvents, or until the window ends (the hook then hears OnWindowEnded). The
  // default has no hooks to offer.
  virtual HookResult HookControlEvents(UserControl& /*control*/, ControlEventHook& /*hook*/) {
    return HookResult{HookStatus::Refused, 0};
  }
  // Takes `hook` out of `control`'s chain; also from inside the hook's own OnEvent.
  virtual void UnhookControlEvents(UserControl& /*control*/, ControlEventHook& /*hook*/) {}
  // When the pointer next leaves `control`, its window gets one PointerLeft event (the request
  // is then used up). The default never reports a departure.
  virtual void RequestPointerLeft(UserControl& /*control*/) {}
  // The control's window ends (UserControl::Terminate): the hooks still on it hear
  // OnWindowEnded, and a pending leave request goes.
  virtual void EndControlWindow(UserControl& /*control*/) {}

  // --- The notification area, menus and dialogs; the defaults suit a desktop without them ----
  // Whether the desktop shows notification-area (tray) icons at all.
  virtual bool TrayAvailable() { return false; }
  // Shows the program's tray icon or updates it: a picture (a resource name) and a tooltip whose
  // lines are separated by "\r\n". Clicks on it go to forms::TrayClicked (Tray.h).
  virtual void ShowTrayIcon(std::string_view /*picture*/, std::string_view /*tooltip*/) {}
  virtual void ShowTrayBalloon(std::string_view /*title*/, std::string_view /*text*/,
                               BalloonIcon /*icon*/) {}
  virtual void RemoveTrayIcon() {}
  // Pops up the items of `menu` at the mouse and waits until it closes, disabled items greyed.
  // Returns the item chosen, or null when the menu was closed without a choice; the caller runs
  // the item's command.
  virtual Menu* PopupMenu(Menu& /*menu*/) { return nullptr; }
  // The colour dialog, modal, starting on `initial`: the colour confirmed, or nullopt when the
  // user cancelled (or there is no such dialog).
  virtual std::optional<OleColor> ChooseColor(OleColor /*initial*/) { return std::nullopt; }
  // Opens a file, http or https URL with the desktop's default program; false if refused.
  virtual bool OpenUrl(std::string_view /*url*/) { return false; }

  // --- Keys for the whole desktop and sounds; the defaults suit a desktop without them --------
  // Takes `chord` for the whole desktop: its presses go to forms::GlobalKeyPressed (GlobalKeys.h)
  // until ReleaseGlobalKey.
  virtual GrabResult GrabGlobalKey(KeyChord /*chord*/) { return GrabResult::Unavailable; }
  virtual void ReleaseGlobalKey(KeyChord /*chord*/) {}
  // Starts playing the WAV resource of this name once and returns at once; silence where there
  // is no sound device.
  virtual void PlaySound(std::string_view /*resourceName*/) {}
};

// Installs `platform` for the user-interface thread (null: none). Before it returns, every
// forms::RunOnUiThread call still under way on another thread has finished with the platform
// installed before, so that platform may then go.
void SetPlatform(Platform* platform);
Platform& GetPlatform();

// Installs a platform for as long as it lives. A test declares it first, so that everything the
// test makes goes away while a platform is still there.
class PlatformInstall {
 public:
  explicit PlatformInstall(Platform& platform) { SetPlatform(&platform); }
  ~PlatformInstall() { SetPlatform(nullptr); }
  PlatformInstall(const PlatformInstall&) = delete;
  PlatformInstall& operator=(const PlatformInstall&) = delete;
};

}  // namespace forms
