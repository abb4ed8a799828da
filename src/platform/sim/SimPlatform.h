// Headless backend for tests.
//
// Implemented features:
//  [X] Virtual clock: AdvanceBy runs every timer tick due within the step, in time order; the
//      local wall clock moves with it and can be set.
//  [X] Tasks handed over from other threads (RunOnUiThread) wait until a test runs them, or the
//      clock advances; dropped once the program quits.
//  [X] Scripted message-box answers and actions while a box is open, with a record of every box
//      shown.
//  [X] Deterministic text metrics (see MeasureText).
//  [X] Injected mouse presses on forms and controls, button clicks; a press outside a form's
//      window region misses the form, as it would reach the window behind.
//  [X] Scripted drags: a queued offset or place moves the window when the program starts a
//      drag, and the drag ends at once.
//  [X] A record per window of how it was first shown (place, shape).
//  [X] Settable screens (one, or several) and their work areas, application folder, installed
//  folders,
//      previous-instance answer; event log.
//  [X] User controls: injected pointer, click, key and focus input; pointer events run through
//      the hooks on the control's window; pointer-departure requests answered when a test moves
//      the pointer out; every picture they publish can be watched as their window's peer gets it.
//  [X] Keyboard: keys sent to a form's window (Tab included) go to Form::KeyEvent; every window
//      counts as active, so the keyboard focus follows the form's focus control at once and user
//      controls hear it leave and arrive. A mouse press does not move the focus.
//  [X] Tray: icons and balloons recorded, mouse notifications injected, a switch for a desktop
//      without a tray.
//  [X] Popup menus recorded, with the items chosen from a script; image clicks.
//  [X] Colour dialog answers scripted, with a record of where each dialog started.
//  [X] URLs handed to the desktop's opener recorded.
//  [X] Keys for the whole desktop: grants recorded, chords marked as held by another program,
//      a switch for a desktop without them, presses injected.
//  [X] Sounds played recorded by resource name.
//  [ ] Pixels of text: windows are inspected through their forms' state, not rendered.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "forms/ControlHookChain.h"
#include "forms/Form.h"
#include "forms/Menu.h"
#include "forms/Platform.h"
#include "forms/TickSchedule.h"
#include "forms/UiTaskQueue.h"
#include "forms/UserControl.h"
#include "platform/sim/Utf8Path.h"

namespace sim {

// What the headless window of a form has been through.
struct WindowRecord {
  bool shown = false;  // has been visible at least once
  // The state at the first moment the window was visible.
  bool shapedWhenFirstShown = false;
  int leftWhenFirstShown = 0;
  int topWhenFirstShown = 0;
  std::string captionWhenFirstShown;
};

struct MessageBoxCall {
  std::string text;
  forms::MessageBoxKind kind = forms::MessageBoxKind::Warning;
  std::string title;
};

struct TrayIconRecord {
  std::string picture;
  std::string tip;
};

struct BalloonCall {
  std::string title;
  std::string text;
  forms::BalloonIcon icon = forms::BalloonIcon::None;
};

// A menu as it popped up: its name, the captions of its items ("-" for a separator) and the
// names of those that were disabled.
struct MenuPopupCall {
  std::string menu;
  std::vector<std::string> captions;
  std::vector<std::string> disabled;
};

class SimPlatform : public forms::Platform {
 public:
  SimPlatform();
  ~SimPlatform() override;

  // --- Platform ------------------------------------------------------------------------------
  std::unique_ptr<forms::WindowPeer> CreateWindowPeer(forms::Form& form) override;
  void StartTimer(forms::Timer& timer) override;
  void StopTimer(forms::Timer& timer) override;
  forms::MessageBoxAnswer ShowMessageBox(std::string_view text, forms::MessageBoxKind kind,
                                         std::string_view title) override;
  forms::TextExtent MeasureText(const forms::Font& font, std::string_view text) override;
  forms::ScreenMetrics Screen() override { return screen_; }
  std::vector<forms::PixelRect> Screens() override;
  std::vector<forms::PixelRect> WorkAreas() override;
  forms::OleColor SystemColor(forms::SystemColour colour) override;
  void DoEvents() override { ++doEventsCalls_; }
  void Quit(int exitStatus) override {
    quitRequested_ = true;
    exitStatus_ = exitStatus;
    uiTasks_.Close();
  }
  void RunOnUiThread(std::function<void()> task) override { uiTasks_.Add(std::move(task)); }
  std::string AppFolder() override { return appFolder_; }
  std::string InstalledDataFolder() override { return installedDataFolder_; }
  std::string UserSettingsFolder() override { return userSettingsFolder_; }
  std::string SystemLanguage() override { return systemLanguage_; }
  void UseLanguage(std::string_view language) override { desktopLanguage_ = language; }
  bool PrevInstance() override { return prevInstance_; }
  void ListenForLaterStarts(
      std::function<forms::HandoverAnswer(std::string_view)> onRequest) override {
    onLaterStart_ = std::move(onRequest);
  }
  std::optional<forms::HandoverAnswer> HandToRunningCopy(std::string_view request) override;
  void LogEvent(std::string_view text) override { eventLog_.emplace_back(text); }
  void PrintError(std::string_view text) override { printedErrors_ += text; }
  // All the program wrote to its standard error.
  const std::string& PrintedErrors() const { return printedErrors_; }
  void LogErrorEvent(std::string_view text) override;
  forms::HookResult HookControlEvents(forms::UserControl& control,
                                      forms::ControlEventHook& hook) override;
  void UnhookControlEvents(forms::UserControl& control, forms::ControlEventHook& hook) override;
  void RequestPointerLeft(forms::UserControl& control) override;
  void EndControlWindow(forms::UserControl& control) override;
  bool TrayAvailable() override { return trayAvailable_; }
  void ShowTrayIcon(std::string_view picture, std::string_view tooltip) override;
  void ShowTrayBalloon(std::string_view title, std::string_view text,
                       forms::BalloonIcon icon) override;
  void RemoveTrayIcon() override;
  forms::Menu* PopupMenu(forms::Menu& menu) override;
  std::optional<forms::OleColor> ChooseColor(forms::OleColor initial) override;
  bool OpenUrl(std::string_view url) override;
  forms::GrabResult GrabGlobalKey(forms::KeyChord chord) override;
  void ReleaseGlobalKey(forms::KeyChord chord) override;
  void PlaySound(std::string_view resourceName) override { sounds_.emplace_back(resourceName); }

  // --- Time ----------------------------------------------------------------------------------
  std::int64_t NowMs() const { return nowMs_; }
  // The local wall clock moves with the virtual clock; it starts at 2024-01-01 09:00.
  std::int64_t LocalTimeMs() override { return localOffsetMs_ + nowMs_; }
  // Sets the wall clock (local milliseconds since 1970-01-01 00:00) without firing any tick.
  void SetLocalTime(std::int64_t localMs) { localOffsetMs_ = localMs - nowMs_; }
  // Moves the clock forward by `ms`, firing every tick that falls due on the way in order. The
  // tasks handed over from other threads run first, and again after each tick (RunUiThreadTasks).
  void AdvanceBy(std::int64_t ms);
  // Milliseconds until the next tick is due, or -1 when no timer runs.
  std::int64_t NextDueInMs() const;
  bool IsScheduled(const forms::Timer& timer) const { return timers_.Running(timer); }

  // --- Work handed over from other threads (RunOnUiThread) -----------------------------------
  // Runs the tasks waiting, each inside Dispatch and in the order handed over, as a woken event
  // loop would, and the tasks they hand over in turn, until none waits. Returns how many ran.
  int RunUiThreadTasks();
  bool UiThreadTasksWaiting() const { return uiTasks_.HasPending(); }

  // --- Dialogs -------------------------------------------------------------------------------
  void QueueAnswer(forms::MessageBoxAnswer answer) { answers_.push_back(answer); }
  // What the user does while the next message box is open, before answering it: the timers,
  // the tray and keys for the whole desktop still reach the program then.
  void WhileNextMessageBoxOpen(std::function<void()> action) {
    whileBoxOpen_.push_back(std::move(action));
  }
  const std::vector<MessageBoxCall>& MessageBoxes() const { return messageBoxes_; }
  void ClearMessageBoxes() { messageBoxes_.clear(); }

  // --- Input ---------------------------------------------------------------------------------
  // Presses and releases `button` in the middle of a label (or at a form pixel). Returns false if
  // the pixel lies outside the form's window region, so the form never saw the press.
  bool Press(forms::Control& control, int button, int shift = 0);
  bool PressForm(forms::Form& form, int xPixels, int yPixels, int button, int shift = 0);
  void MoveMouse(forms::Form& form, int xPixels, int yPixels, int buttons, int shift = 0);
  void Click(forms::CommandButton& button);
  int DragRequests(const forms::Form& form) const;
  // A key the form's window gets while it has the keyboard focus; PressKey sends it down and then
  // up.
  void Key(forms::Form& form, forms::KeyEventType type, forms::Key key, int shift = 0);
  void PressKey(forms::Form& form, forms::Key key, int shift = 0);

  // --- User controls (coordinates are pixels relative to the control) --------------------------
  // Moves the pointer to the middle, presses and releases the left button there, and clicks.
  void Click(forms::UserControl& control);
  // Pointer movement runs through the control's hooks; so does every SendEvent.
  void MouseMove(forms::UserControl& control, int x, int y, int buttons = 0, int shift = 0);
  void MouseDown(forms::UserControl& control, int x, int y, int button, int shift = 0);
  void MouseUp(forms::UserControl& control, int x, int y, int button, int shift = 0);
  void DoubleClick(forms::UserControl& control);
  // A key reported straight to the control, as its form does for its focus control.
  void Key(forms::UserControl& control, forms::KeyEventType type, forms::Key key, int shift = 0);
  void FocusIn(forms::UserControl& control);
  void FocusOut(forms::UserControl& control);
  // The pointer leaves the control: answers a pending departure request, if there is one.
  void PointerOut(forms::UserControl& control);
  // Delivers `event` to the control's window through its hooks and returns the result. The
  // window's own handling of a PointerMoved event is MouseEvent(MouseEventType::Move, ...); of
  // any other event, nothing.
  forms::EventResult SendEvent(forms::UserControl& control, const forms::ControlEvent& event);
  // Hooks on the control's window now.
  int HookCount(const forms::UserControl& control) const;
  bool LeaveNoticePending(const forms::UserControl& control) const {
    return leaveRequests_.count(&control) != 0;
  }
  // Departure requests made since the start.
  int LeaveRequestCount() const { return leaveRequestCount_; }
  // Told of every picture a user control on a loaded form publishes (UserControl::
  // DisplayedImage, null when it shows none), as the form's window peer gets it: at once, one call
  // per picture published, even one that looks the same as the picture before. Pictures published
  // while the form holds its changes back (Form::Show) come as the last of them. Null stops it.
  using PictureWatcher =
      std::function<void(const forms::UserControl& control, const forms::PictureRef& picture)>;
  void WatchPictures(PictureWatcher watcher) { pictureWatcher_ = std::move(watcher); }
  // The next drag the program starts moves its window by this many pixels, as if the user had
  // dragged it there and let go. A drag with nothing queued ends where it began.
  void QueueDrag(int dxPixels, int dyPixels) {
    queuedDrags_.push_back({QueuedDrag::Kind::By, dxPixels, dyPixels});
  }
  // The next drag the program starts ends with the window's top-left corner at this point of the
  // desktop (pixels), wherever that is.
  void QueueDragTo(int leftPixels, int topPixels) {
    queuedDrags_.push_back({QueuedDrag::Kind::To, leftPixels, topPixels});
  }

  // --- Tray, menus, colour dialog, opened addresses ------------------------------------------
  // Forgets the records and scripts below and the quit request (tasks are handed over again),
  // and brings the tray and the keys for the whole desktop back.
  void ResetDesktop();
  // Without a tray, the icon and balloons show nothing (TrayIcon() stays empty).
  void SetTrayAvailable(bool available) { trayAvailable_ = available; }
  const std::optional<TrayIconRecord>& TrayIcon() const { return trayIcon_; }
  const std::vector<BalloonCall>& Balloons() const { return balloons_; }
  // The mouse acts on the tray icon. Returns false when no icon is shown.
  bool ClickTray(forms::TrayClick click);
  // The next popup menu chooses the item of this name; "" closes it without a choice, and so
  // does a press on a disabled item. A menu with nothing queued closes without a choice.
  void QueueMenuChoice(std::string itemName) { menuChoices_.push_back(std::move(itemName)); }
  const std::vector<MenuPopupCall>& MenuPopups() const { return menuPopups_; }
  // The next colour dialog confirms `color`, or is cancelled (nullopt). A dialog with nothing
  // queued is a test error.
  void QueueColorAnswer(std::optional<forms::OleColor> color) { colorAnswers_.push_back(color); }
  // The colour each dialog started on.
  const std::vector<forms::OleColor>& ColorDialogs() const { return colorDialogs_; }
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

  // --- Keys for the whole desktop, sounds ----------------------------------------------------
  // Chords the program holds now.
  const std::set<forms::KeyChord>& GrabbedKeys() const { return grabbedKeys_; }
  // Another program holds `chord`: the program's request for it is refused as taken.
  void HoldByOtherProgram(forms::KeyChord chord) { keysOfOthers_.insert(chord); }
  // Without keys for the whole desktop every request is refused as unavailable.
  void SetGlobalKeysAvailable(bool available) { globalKeysAvailable_ = available; }
  // The user presses `chord`. Returns false when the program does not hold it, so the press
  // goes elsewhere.
  bool PressGlobalKey(forms::KeyChord chord);
  // The resource names of the sounds played, in order.
  const std::vector<std::string>& SoundsPlayed() const { return sounds_; }

  // --- Environment ---------------------------------------------------------------------------
  // One screen of this size and resolution.
  void SetScreen(forms::ScreenMetrics screen) {
    screen_ = screen;
    screens_.clear();
    workAreas_.clear();
  }
  // Several screens, in pixels; the first is the primary screen, with its top-left corner at 0, 0,
  // and gives Screen() its size. The resolution stays.
  void SetScreens(std::vector<forms::PixelRect> screens);
  // The part of each screen that panels leave free, in the order of the screens; until set (and
  // after the screens change), the whole screens.
  void SetWorkAreas(std::vector<forms::PixelRect> areas) { workAreas_ = std::move(areas); }
  // The folders are given as the tests make them and kept as the program holds paths, in UTF-8.
  void SetAppFolder(const std::filesystem::path& folder) { appFolder_ = Utf8Path(folder); }
  // An installed copy: its data folder and the user's settings folder (both empty by default, a
  // copy that is not installed).
  void SetInstalled(const std::filesystem::path& dataFolder,
                    const std::filesystem::path& userSettingsFolder) {
    installedDataFolder_ = Utf8Path(dataFolder);
    userSettingsFolder_ = Utf8Path(userSettingsFolder);
  }
  void SetPrevInstance(bool running) { prevInstance_ = running; }
  // What the system says of the user's language (empty by default: nothing, so Chinese).
  void SetSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }
  // The language the program last asked the desktop's own texts to be in.
  const std::string& DesktopLanguage() const { return desktopLanguage_; }
  // --- Later starts ----------------------------------------------------------------------------
  // This program as a later start: the running copy answers its request so (nullopt: no answer).
  void SetRunningCopyAnswer(std::optional<forms::HandoverAnswer> answer) {
    runningCopyAnswer_ = answer;
  }
  // The requests this program handed to the running copy.
  const std::vector<std::string>& HandedOver() const { return handedOver_; }
  // This program as the running copy: a later start by the same user hands over `bytes`. The
  // answer it gets; nullopt when the program does not listen. An oversized request is refused
  // unread, as the real backends do.
  std::optional<forms::HandoverAnswer> LaterStart(std::string_view bytes);
  const std::vector<std::string>& EventLog() const { return eventLog_; }
  void ClearEventLog() {
    eventLog_.clear();
    errorEvents_.clear();
  }
  // The event-log lines of the error type.
  const std::vector<std::string>& ErrorEvents() const { return errorEvents_; }
  bool QuitRequested() const { return quitRequested_; }
  int ExitStatus() const { return exitStatus_; }
  int ModalRuns() const { return modalRuns_; }
  int DoEventsCalls() const { return doEventsCalls_; }

  // The record of the form's window; null before the form is loaded.
  const WindowRecord* Record(const forms::Form& form) const;

  // Called by the window peers.
  void NoteDrag(forms::Form& form);
  void NoteModal() { ++modalRuns_; }
  void NotePicture(const forms::UserControl& control, const forms::PictureRef& picture) {
    if (pictureWatcher_) pictureWatcher_(control, picture);
  }

 private:
  struct QueuedDrag {
    enum class Kind { By, To } kind;
    int x;
    int y;
  };

  std::int64_t nowMs_ = 0;
  std::int64_t localOffsetMs_ = 19723LL * 86'400'000 + 9LL * 3'600'000;
  forms::TickSchedule timers_;
  forms::UiTaskQueue uiTasks_;
  std::deque<forms::MessageBoxAnswer> answers_;
  std::deque<std::function<void()>> whileBoxOpen_;
  std::vector<MessageBoxCall> messageBoxes_;
  forms::ScreenMetrics screen_;
  // Empty while the desktop has one screen, screen_.
  std::vector<forms::PixelRect> screens_;
  // Empty while the work areas are the whole screens.
  std::vector<forms::PixelRect> workAreas_;
  std::string appFolder_;
  std::string installedDataFolder_;
  std::string userSettingsFolder_;
  std::string systemLanguage_;
  std::string desktopLanguage_;
  bool prevInstance_ = false;
  std::optional<forms::HandoverAnswer> runningCopyAnswer_;
  std::vector<std::string> handedOver_;
  std::function<forms::HandoverAnswer(std::string_view)> onLaterStart_;
  bool quitRequested_ = false;
  int exitStatus_ = 0;
  int modalRuns_ = 0;
  int doEventsCalls_ = 0;
  std::vector<std::string> eventLog_;
  std::string printedErrors_;
  std::vector<std::string> errorEvents_;
  std::map<const forms::Form*, int> drags_;
  // Shared, so that a chain outlives the end of its window while an event still runs in it.
  std::map<const forms::UserControl*, std::shared_ptr<forms::ControlHookChain>> hookChains_;
  std::set<const forms::UserControl*> leaveRequests_;
  int leaveRequestCount_ = 0;
  PictureWatcher pictureWatcher_;
  std::deque<QueuedDrag> queuedDrags_;
  bool trayAvailable_ = true;
  std::optional<TrayIconRecord> trayIcon_;
  std::vector<BalloonCall> balloons_;
  std::deque<std::string> menuChoices_;
  std::vector<MenuPopupCall> menuPopups_;
  std::deque<std::optional<forms::OleColor>> colorAnswers_;
  std::vector<forms::OleColor> colorDialogs_;
  std::vector<std::string> openedUrls_;
  std::set<forms::KeyChord> grabbedKeys_;
  std::set<forms::KeyChord> keysOfOthers_;
  bool globalKeysAvailable_ = true;
  std::vector<std::string> sounds_;
};

}  // namespace sim
