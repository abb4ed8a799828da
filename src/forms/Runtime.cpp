#include "forms/Runtime.h"

#include <cassert>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "forms/Form.h"
#include "forms/ScreenPlacement.h"
#include "forms/Translation.h"

namespace forms {
namespace {

Platform* gPlatform = nullptr;
int gDispatchDepth = 0;
std::vector<std::unique_ptr<Form>> gUnloadedForms;
std::deque<std::function<void()>> gDeferredTasks;
bool gRunningDeferredTasks = false;

void RunDeferredTasks() {
  if (gDispatchDepth > 0 || gRunningDeferredTasks) return;
  // Tasks deferred by a task (or by a handler inside its modal window) join the queue.
  gRunningDeferredTasks = true;
  struct Done {
    ~Done() { gRunningDeferredTasks = false; }
  } done;
  while (!gDeferredTasks.empty()) {
    const std::function<void()> task = std::move(gDeferredTasks.front());
    gDeferredTasks.pop_front();
    Dispatch(task);
  }
}

// The installed platform as other threads reach it (RunOnUiThread), with the hand-overs under
// way through it, so that SetPlatform can wait for them before that platform may go.
struct HandOverDoor {
  std::mutex mutex;
  std::condition_variable passedThrough;
  Platform* platform = nullptr;
  int underWay = 0;
};

HandOverDoor& Door() {
  static HandOverDoor door;
  return door;
}

}  // namespace

void SetPlatform(Platform* platform) {
  HandOverDoor& door = Door();
  std::unique_lock<std::mutex> lock(door.mutex);
  door.platform = platform;
  // A hand-over under way still uses the platform it found there.
  door.passedThrough.wait(lock, [&door] { return door.underWay == 0; });
  gPlatform = platform;
}

void RunOnUiThread(std::function<void()> task) {
  HandOverDoor& door = Door();
  Platform* platform = nullptr;
  {
    const std::lock_guard<std::mutex> lock(door.mutex);
    platform = door.platform;
    if (platform != nullptr) ++door.underWay;
  }
  // No platform: the task is dropped as it goes, outside the lock.
  if (platform == nullptr) return;
  struct Leave {
    HandOverDoor& door;
    ~Leave() {
      {
        const std::lock_guard<std::mutex> lock(door.mutex);
        --door.underWay;
      }
      door.passedThrough.notify_all();
    }
  } leave{door};
  platform->RunOnUiThread(std::move(task));
}

Platform& GetPlatform() {
  assert(gPlatform != nullptr && "No platform installed: call forms::SetPlatform first");
  return *gPlatform;
}

void Platform::AfterShownWindowsAppear(std::function<void()> task) {
  Defer(std::move(task));
}

void WhenShownWindowsAppear(std::function<void()> task) {
  GetPlatform().AfterShownWindowsAppear(std::move(task));
}

std::vector<PixelRect> Platform::Screens() {
  const ScreenMetrics primary = Screen();
  return {PixelRect{0, 0, primary.widthPixels, primary.heightPixels}};
}

void Dispatch(const std::function<void()>& handler) {
  ++gDispatchDepth;
  struct Leave {
    ~Leave() {
      --gDispatchDepth;
      CollectUnloadedForms();
      RunDeferredTasks();
    }
  } leave;
  if (handler) handler();
}

void DeferDelete(std::unique_ptr<Form> form) {
  gUnloadedForms.push_back(std::move(form));
}

void Defer(std::function<void()> task) {
  gDeferredTasks.push_back(std::move(task));
  RunDeferredTasks();
}

void CollectUnloadedForms() {
  if (gDispatchDepth > 0) return;
  // Destroying a form may unload others; take the list first.
  while (!gUnloadedForms.empty()) {
    auto forms = std::move(gUnloadedForms);
    gUnloadedForms.clear();
  }
}

std::int64_t LocalTimeMs() {
  return GetPlatform().LocalTimeMs();
}

MessageBoxAnswer MsgBox(std::string_view text, MessageBoxKind kind, std::string_view title) {
  return GetPlatform().ShowMessageBox(text, kind, title);
}

namespace screen {
int Width() {
  const ScreenMetrics m = GetPlatform().Screen();
  return m.widthPixels * m.twipsPerPixelX;
}
int Height() {
  const ScreenMetrics m = GetPlatform().Screen();
  return m.heightPixels * m.twipsPerPixelY;
}
int TwipsPerPixelX() {
  return GetPlatform().Screen().twipsPerPixelX;
}
int TwipsPerPixelY() {
  return GetPlatform().Screen().twipsPerPixelY;
}

Area AreaOf(int index) {
  const std::vector<PixelRect> screens = GetPlatform().Screens();
  const bool there = index >= 0 && index < static_cast<int>(screens.size());
  const PixelRect pixels =
      there ? screens[static_cast<std::size_t>(index)]
            : PixelRect{0, 0, Width() / TwipsPerPixelX(), Height() / TwipsPerPixelY()};
  const int x = TwipsPerPixelX();
  const int y = TwipsPerPixelY();
  return {pixels.left * x, pixels.top * y, pixels.right * x, pixels.bottom * y};
}

PixelRect WorkAreaOf(int index) {
  std::vector<PixelRect> areas = GetPlatform().WorkAreas();
  // A desktop that reports no work area for a screen leaves the whole screen to windows.
  if (std::vector<PixelRect> screens = GetPlatform().Screens(); areas.size() != screens.size()) {
    areas = std::move(screens);
  }
  const bool there = index >= 0 && index < static_cast<int>(areas.size());
  if (there) return areas[static_cast<std::size_t>(index)];
  if (!areas.empty()) return areas.front();
  return PixelRect{0, 0, Width() / TwipsPerPixelX(), Height() / TwipsPerPixelY()};
}

int NearestTo(const PixelRect& window) {
  const std::vector<PixelRect> screens = GetPlatform().Screens();
  return static_cast<int>(NearestScreen(window, screens).value_or(0));
}

std::vector<std::string> Descriptions() {
  const std::vector<PixelRect> screens = GetPlatform().Screens();
  const std::vector<std::string> names = GetPlatform().ScreenNames();
  std::vector<std::string> descriptions;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    std::string text = std::to_string(i + 1) + ": ";
    if (i < names.size() && !names[i].empty()) text += names[i] + " ";
    text +=
        "(" + std::to_string(screens[i].Width()) + "×" + std::to_string(screens[i].Height()) + ")";
    descriptions.push_back(std::move(text));
  }
  return descriptions;
}

namespace {
std::function<void()> gScreensChanged;
}  // namespace

void SetChangeHandler(std::function<void()> handler) {
  gScreensChanged = std::move(handler);
}

void ScreensChanged() {
  if (gScreensChanged) Dispatch(gScreensChanged);
}
}  // namespace screen

std::optional<HandoverAnswer> HandoverAnswerFromValue(std::uint64_t value) {
  for (const HandoverAnswer answer : {HandoverAnswer::Refused, HandoverAnswer::Taken,
                                      HandoverAnswer::TrayShown, HandoverAnswer::NothingRunning}) {
    if (value == static_cast<std::uint64_t>(answer)) return answer;
  }
  return std::nullopt;
}

namespace app {
std::string Path() {
  return GetPlatform().AppFolder();
}
std::string InstalledDataFolder() {
  return GetPlatform().InstalledDataFolder();
}
std::string UserSettingsFolder() {
  return GetPlatform().UserSettingsFolder();
}
bool PrevInstance() {
  return GetPlatform().PrevInstance();
}
std::string SystemLanguage() {
  return GetPlatform().SystemLanguage();
}
void UseLanguage(std::string_view language) {
  forms::UseLanguage(language);
  GetPlatform().UseLanguage(forms::LanguageInUse());
}
void ListenForLaterStarts(std::function<HandoverAnswer(std::string_view)> onRequest) {
  GetPlatform().ListenForLaterStarts(std::move(onRequest));
}
std::optional<HandoverAnswer> HandToRunningCopy(std::string_view request) {
  return GetPlatform().HandToRunningCopy(request);
}
void LogEvent(std::string_view text) {
  GetPlatform().LogEvent(text);
}
void PrintError(std::string_view text) {
  GetPlatform().PrintError(text);
}
void DoEvents() {
  GetPlatform().DoEvents();
}
void End(int exitStatus) {
  GetPlatform().Quit(exitStatus);
}
}  // namespace app

}  // namespace forms
