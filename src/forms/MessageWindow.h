// Windows of the runtime that receive messages through a replaceable procedure.
//
// A message window has a handle and a current window procedure. Messages sent to the window go
// to that procedure; a procedure that stands in front of another one (a hook) calls the one it
// replaced with CallWindowProcedure. Procedures and windows are named by plain numbers, never by
// pointers, so a stale name is harmless: it simply names nothing any more.
//
// Backends feed the messages of user controls (see UserControl.h): pointer movement and, after a
// leave request, pointer departure.
#pragma once

#include <cstdint>

namespace forms {

using WindowHandle = std::int32_t;  // 0 names no window
using ProcedureId = std::int32_t;   // 0 names no procedure
using MessageResult = std::int32_t;

// Message numbers.
constexpr std::int32_t kWmDestroy = 0x0002;
constexpr std::int32_t kWmNcDestroy = 0x0082;  // the last message a window receives
constexpr std::int32_t kWmMouseMove = 0x0200;
constexpr std::int32_t kWmMouseLeave = 0x02A3;

// Button and key flags in the wParam of pointer messages.
constexpr std::int32_t kMkLButton = 0x0001;
constexpr std::int32_t kMkRButton = 0x0002;
constexpr std::int32_t kMkShift = 0x0004;
constexpr std::int32_t kMkControl = 0x0008;
constexpr std::int32_t kMkMButton = 0x0010;

// Last-error numbers of the window functions.
constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorInvalidWindowHandle = 1400;

// The lParam of a pointer message: x in the low 16 bits, y in the high 16 bits.
constexpr std::int32_t MakePointParam(int x, int y) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                   static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr int PointParamX(std::int32_t lParam) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(lParam) & 0xFFFFu);
}
constexpr int PointParamY(std::int32_t lParam) {
  return static_cast<std::int16_t>((static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFFu);
}

class WindowProcedure {
 public:
  virtual MessageResult WindowProc(WindowHandle window, std::int32_t message, std::int32_t wParam,
                                   std::int32_t lParam) = 0;

 protected:
  ~WindowProcedure() = default;
};

// Gives `procedure` a number under which windows can run it. The procedure must stay alive until
// it is unregistered.
ProcedureId RegisterWindowProcedure(WindowProcedure& procedure);
void UnregisterWindowProcedure(ProcedureId id);
// Runs a registered procedure; a number that names no procedure does nothing and gives 0.
MessageResult CallWindowProcedure(ProcedureId id, WindowHandle window, std::int32_t message,
                                  std::int32_t wParam, std::int32_t lParam);

// A window with its own procedure. Destroying it sends kWmDestroy and then kWmNcDestroy through
// whatever procedure is current, so a hook still in place can let go of the window.
class MessageWindow {
 public:
  explicit MessageWindow(WindowProcedure& ownProcedure);
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  WindowHandle Handle() const { return handle_; }
  ProcedureId OwnProcedure() const { return ownProcedure_; }

 private:
  WindowHandle handle_ = 0;
  ProcedureId ownProcedure_ = 0;
};

// True for a live window of this process, or another process's window that the platform knows.
bool IsWindow(WindowHandle window);
std::uint32_t GetCurrentProcessId();
// The process a window belongs to; 0 for no window.
std::uint32_t GetWindowProcessId(WindowHandle window);

// Makes `procedure` the window's procedure and returns the one it replaces. Gives 0 and sets the
// last error when the window is no window of this process, when it is already in its final
// message (kWmNcDestroy), or when `procedure` names no procedure.
ProcedureId SetWindowProcedure(WindowHandle window, ProcedureId procedure);
ProcedureId GetWindowProcedure(WindowHandle window);
// Runs the window's current procedure; 0 when there is no such window of this process.
MessageResult SendMessage(WindowHandle window, std::int32_t message, std::int32_t wParam,
                          std::int32_t lParam);
std::uint32_t LastWindowError();

}  // namespace forms
