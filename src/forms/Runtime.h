// Entry points of the forms runtime that are not tied to one form: dispatching platform events
// into the core, message boxes, the screen and the application object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Platform.h"

namespace forms {

class Form;

// Every call from a backend into the core goes through Dispatch. Forms unloaded while it runs
// are destroyed when the outermost Dispatch returns, so a handler may unload its own form.
void Dispatch(const std::function<void()>& handler);
// Takes ownership of an unloaded form until no handler is running.
void DeferDelete(std::unique_ptr<Form> form);
// Destroys deferred forms now if no handler is running (tests call this between steps).
void CollectUnloadedForms();
// Runs `task` once no handler is running: when the outermost Dispatch returns, or at once when
// called outside every handler. A message that belongs after what the handler puts on screen
// (a window it shows) goes this way.
void Defer(std::function<void()> task);
// Runs `task` once the windows shown so far have reached the screen: start-up work that the
// first window does not need goes this way.
void WhenShownWindowsAppear(std::function<void()> task);
// From any thread, at any time: hands `task` to the installed platform's RunOnUiThread, which
// runs it soon on the user-interface thread, inside Dispatch, in the order handed over. While
// no platform is installed (before the program's, or once it was uninstalled) the task is
// dropped unrun, so a thread of the program's may call this while the program ends.
void RunOnUiThread(std::function<void()> task);

// The local wall-clock time (Platform::LocalTimeMs).
std::int64_t LocalTimeMs();

// Shows a modal message box and returns the button the user chose.
MessageBoxAnswer MsgBox(std::string_view text, MessageBoxKind kind, std::string_view title);

namespace screen {
int Width();   // twips
int Height();  // twips
int TwipsPerPixelX();
int TwipsPerPixelY();

// A screen's place on the desktop in twips; right and bottom lie just past it.
struct Area {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
// Screen `index` (0 is the primary screen); a screen that is not there gives the primary one.
Area AreaOf(int index);
// The part of screen `index` that windows may use (Platform::WorkAreas), in pixels; a screen
// that is not there gives the primary one's.
PixelRect WorkAreaOf(int index);
// The index of the screen nearest to `window` (pixels), as PlaceOnNearestScreen judges it; 0
// when no screen has any area.
int NearestTo(const PixelRect& window);
// "1: NAME (1920×1080)" for each screen, the primary first.
std::vector<std::string> Descriptions();
// `handler` runs (inside Dispatch) whenever a screen is added, removed or changes its size;
// the backend calls ScreensChanged.
void SetChangeHandler(std::function<void()> handler);
void ScreensChanged();
}  // namespace screen

namespace app {
std::string Path();
std::string InstalledDataFolder();
std::string UserSettingsFolder();
bool PrevInstance();
// Platform::SystemLanguage.
std::string SystemLanguage();
// The program's texts (forms::UseLanguage) and the desktop's own (Platform::UseLanguage) from
// now on in `language`.
void UseLanguage(std::string_view language);
// Later starts of the program: see Platform::ListenForLaterStarts and HandToRunningCopy.
void ListenForLaterStarts(std::function<HandoverAnswer(std::string_view)> onRequest);
std::optional<HandoverAnswer> HandToRunningCopy(std::string_view request);
void LogEvent(std::string_view text);
// Platform::PrintError.
void PrintError(std::string_view text);
void DoEvents();
void End(int exitStatus = 0);
}  // namespace app

}  // namespace forms
