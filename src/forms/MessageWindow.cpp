#include "forms/MessageWindow.h"

#include <unordered_map>

#include "forms/Platform.h"

namespace forms {
namespace {

struct WindowRecord {
  ProcedureId procedure = 0;
  bool ending = false;  // inside its final message; takes no new procedure
};

// Numbers are never reused, so a stale number never names a newer window or procedure.
ProcedureId gNextProcedure = 0x1000;
WindowHandle gNextWindow = 0x10000;
std::unordered_map<ProcedureId, WindowProcedure*> gProcedures;
std::unordered_map<WindowHandle, WindowRecord> gWindows;
std::uint32_t gLastError = 0;

}  // namespace

ProcedureId RegisterWindowProcedure(WindowProcedure& procedure) {
  const ProcedureId id = gNextProcedure++;
  gProcedures[id] = &procedure;
  return id;
}

void UnregisterWindowProcedure(ProcedureId id) {
  gProcedures.erase(id);
}

MessageResult CallWindowProcedure(ProcedureId id, WindowHandle window, std::int32_t message,
                                  std::int32_t wParam, std::int32_t lParam) {
  auto it = gProcedures.find(id);
  if (it == gProcedures.end()) return 0;
  return it->second->WindowProc(window, message, wParam, lParam);
}

MessageWindow::MessageWindow(WindowProcedure& ownProcedure)
    : handle_(gNextWindow), ownProcedure_(RegisterWindowProcedure(ownProcedure)) {
  gNextWindow += 4;
  gWindows[handle_] = WindowRecord{ownProcedure_, false};
}

MessageWindow::~MessageWindow() {
  SendMessage(handle_, kWmDestroy, 0, 0);
  if (auto it = gWindows.find(handle_); it != gWindows.end()) it->second.ending = true;
  SendMessage(handle_, kWmNcDestroy, 0, 0);
  gWindows.erase(handle_);
  UnregisterWindowProcedure(ownProcedure_);
}

bool IsWindow(WindowHandle window) {
  if (gWindows.count(window) != 0) return true;
  return window != 0 && GetPlatform().ForeignWindowProcess(window).has_value();
}

std::uint32_t GetCurrentProcessId() {
  return GetPlatform().CurrentProcessId();
}

std::uint32_t GetWindowProcessId(WindowHandle window) {
  if (gWindows.count(window) != 0) return GetCurrentProcessId();
  if (window == 0) return 0;
  return GetPlatform().ForeignWindowProcess(window).value_or(0);
}

ProcedureId SetWindowProcedure(WindowHandle window, ProcedureId procedure) {
  auto it = gWindows.find(window);
  if (it == gWindows.end() || it->second.ending) {
    gLastError = kErrorInvalidWindowHandle;
    return 0;
  }
  if (gProcedures.count(procedure) == 0) {
    gLastError = kErrorInvalidParameter;
    return 0;
  }
  const ProcedureId previous = it->second.procedure;
  it->second.procedure = procedure;
  return previous;
}

ProcedureId GetWindowProcedure(WindowHandle window) {
  auto it = gWindows.find(window);
  return it == gWindows.end() ? 0 : it->second.procedure;
}

MessageResult SendMessage(WindowHandle window, std::int32_t message, std::int32_t wParam,
                          std::int32_t lParam) {
  auto it = gWindows.find(window);
  if (it == gWindows.end()) return 0;
  // The record may move while the procedure runs (other windows come and go): copy the number.
  const ProcedureId procedure = it->second.procedure;
  return CallWindowProcedure(procedure, window, message, wParam, lParam);
}

std::uint32_t LastWindowError() {
  return gLastError;
}

}  // namespace forms
