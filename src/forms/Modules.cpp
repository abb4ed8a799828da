#include "forms/Modules.h"

#include <array>
#include <cctype>

#include "forms/Platform.h"

namespace forms {
namespace {

struct Module {
  std::string_view name;
  std::string_view function;  // the one export each module offers
  bool alwaysLoaded;
  int loads;
};

std::array<Module, 2> gModules = {{
    {"User32", "TrackMouseEvent", true, 0},
    {"Comctl32", "_TrackMouseEvent", false, 0},
}};

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Module handles are 1-based indices into gModules.
Module* Find(ModuleHandle handle) {
  if (handle < 1 || handle > static_cast<ModuleHandle>(gModules.size())) return nullptr;
  return &gModules[static_cast<std::size_t>(handle - 1)];
}

ModuleHandle HandleOf(std::string_view name) {
  for (std::size_t i = 0; i < gModules.size(); ++i) {
    if (SameText(gModules[i].name, name)) return static_cast<ModuleHandle>(i + 1);
  }
  return 0;
}

bool Loaded(const Module& module) {
  return module.alwaysLoaded || module.loads > 0;
}

bool RequestLeave(const TrackMouseEventRecord& request) {
  if (request.size != sizeof(TrackMouseEventRecord) || (request.flags & kTmeLeave) == 0 ||
      !IsWindow(request.window)) {
    return false;
  }
  GetPlatform().TrackPointerLeave(request.window);
  return true;
}

}  // namespace

ModuleHandle GetModuleHandle(std::string_view module) {
  const ModuleHandle handle = HandleOf(module);
  return handle != 0 && Loaded(*Find(handle)) ? handle : 0;
}

ModuleHandle LoadLibrary(std::string_view module) {
  const ModuleHandle handle = HandleOf(module);
  if (handle != 0) ++Find(handle)->loads;
  return handle;
}

bool FreeLibrary(ModuleHandle handle) {
  Module* module = Find(handle);
  if (module == nullptr || module->loads == 0) return module != nullptr && module->alwaysLoaded;
  --module->loads;
  return true;
}

ExportAddress GetProcAddress(ModuleHandle handle, std::string_view function) {
  const Module* module = Find(handle);
  if (module == nullptr || !Loaded(*module) || module->function != function) return 0;
  if (!GetPlatform().ProvidesExport(module->name, function)) return 0;
  return 0x7000 + handle;
}

bool TrackMouseEvent(const TrackMouseEventRecord& request) {
  return RequestLeave(request);
}

bool ComctlTrackMouseEvent(const TrackMouseEventRecord& request) {
  return RequestLeave(request);
}

}  // namespace forms
