// Modules the runtime provides to controls, looked up by name the way a control looks up a system
// library: the pointer-leave request is exported as "TrackMouseEvent" by "User32" (always
// loaded) and, as the older entry point, as "_TrackMouseEvent" by "Comctl32" (loaded on demand).
// A desktop may lack either export (Platform::ProvidesExport); controls then fall back or do
// without. Module names are matched without regard to case.
#pragma once

#include <cstdint>
#include <string_view>

#include "forms/MessageWindow.h"

namespace forms {

using ModuleHandle = std::int32_t;   // 0 names no module
using ExportAddress = std::int32_t;  // 0 names no function

// The module if it is loaded, else 0.
ModuleHandle GetModuleHandle(std::string_view module);
// Loads the module (once more, if it is loaded already); 0 if the runtime has no such module.
ModuleHandle LoadLibrary(std::string_view module);
// Undoes one LoadLibrary. A module that is always loaded stays loaded.
bool FreeLibrary(ModuleHandle module);
// The function's address in the module; 0 if the module is not loaded or does not offer it.
ExportAddress GetProcAddress(ModuleHandle module, std::string_view function);

constexpr std::uint32_t kTmeLeave = 0x2;

// A pointer-tracking request as the two entry points take it.
struct TrackMouseEventRecord {
  std::uint32_t size = 16;
  std::uint32_t flags = 0;
  WindowHandle window = 0;
  std::uint32_t hoverTime = 0;
};

// Asks for one departure notice for `request.window` (flags must hold kTmeLeave). Both entry
// points do the same; which one a control may call depends on what GetProcAddress finds.
bool TrackMouseEvent(const TrackMouseEventRecord& request);        // "User32", "TrackMouseEvent"
bool ComctlTrackMouseEvent(const TrackMouseEventRecord& request);  // "Comctl32", "_TrackMouseEvent"

}  // namespace forms
