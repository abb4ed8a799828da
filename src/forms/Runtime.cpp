#include "forms/Runtime.h"

#include <cassert>
#include <vector>

#include "forms/Form.h"

namespace forms {
namespace {

Platform* gPlatform = nullptr;
int gDispatchDepth = 0;
std::vector<std::unique_ptr<Form>> gUnloadedForms;

}  // namespace

void SetPlatform(Platform* platform) {
  gPlatform = platform;
}

Platform& GetPlatform() {
  assert(gPlatform != nullptr && "No platform installed: call forms::SetPlatform first");
  return *gPlatform;
}

void Dispatch(const std::function<void()>& handler) {
  ++gDispatchDepth;
  struct Leave {
    ~Leave() {
      --gDispatchDepth;
      CollectUnloadedForms();
    }
  } leave;
  if (handler) handler();
}

void DeferDelete(std::unique_ptr<Form> form) {
  gUnloadedForms.push_back(std::move(form));
}

void CollectUnloadedForms() {
  if (gDispatchDepth > 0) return;
  // Destroying a form may unload others; take the list first.
  while (!gUnloadedForms.empty()) {
    auto forms = std::move(gUnloadedForms);
    gUnloadedForms.clear();
  }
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
}  // namespace screen

namespace app {
std::filesystem::path Path() {
  return GetPlatform().AppFolder();
}
std::filesystem::path InstalledDataFolder() {
  return GetPlatform().InstalledDataFolder();
}
std::filesystem::path UserSettingsFolder() {
  return GetPlatform().UserSettingsFolder();
}
bool PrevInstance() {
  return GetPlatform().PrevInstance();
}
void LogEvent(std::string_view text) {
  GetPlatform().LogEvent(text);
}
void DoEvents() {
  GetPlatform().DoEvents();
}
void End() {
  GetPlatform().Quit();
}
}  // namespace app

}  // namespace forms
