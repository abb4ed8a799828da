// Events of a user control's window, and hooks that stand in front of the window's own handling
// of them.
//
// A backend delivers the pointer events of a user control (UserControl.h) through the hooks put
// on the control with Platform::HookControlEvents. Each hook gets the event together with the
// window's own handling of it and decides whether and when that handling runs; the newest hook is
// asked first, and its own handling is the next hook's turn, down to the window itself.
#pragma once

#include <cstdint>
#include <functional>

namespace forms {

// What happened to a user control's window. Kinds are numbered from 1; a hook that keeps lists of
// kinds may treat a kind as a plain number, so the numbers stay as they are.
enum class ControlEventKind : std::int32_t {
  // The pointer moved over the control (or, while a button is held, anywhere after a press on it).
  PointerMoved = 1,
  // The pointer left the control, after the control asked to hear of it
  // (Platform::RequestPointerLeft).
  PointerLeft = 2,
};

struct ControlEvent {
  ControlEventKind kind = ControlEventKind::PointerMoved;
  int buttons = 0;  // kLeftButton, kRightButton, kMiddleButton bits (Control.h)
  int shift = 0;    // kShiftMask, kCtrlMask, kAltMask bits (UserControl.h)
  int x = 0;        // pixels relative to the control
  int y = 0;
};

// What the handling of an event answers: a value the core never reads, only passes along. On a
// desktop whose window handlers return a value it is that value, and the backend passes it on;
// the headless backend hands it to the test that sent the event; Qt has no such answer and drops
// it. Default is the answer of a handling with nothing to say.
enum class EventResult : std::int64_t { Default = 0 };

// Runs the window's own handling of the event a hook was given and returns its result.
using OwnHandling = std::function<EventResult()>;

// An object standing in front of a user control's event handling.
class ControlEventHook {
 public:
  // Called for every event of the hooked control. `ownHandling` may be called once, before or
  // after anything else the hook does, or not at all; what OnEvent returns is the event's result.
  virtual EventResult OnEvent(const ControlEvent& event, const OwnHandling& ownHandling) = 0;
  // The control's window has ended: the platform has dropped this hook and will not call it again.
  virtual void OnWindowEnded() = 0;

 protected:
  ~ControlEventHook() = default;
};

// How a request to hook a control ended.
enum class HookStatus {
  Hooked,
  NoSuchWindow,   // the control has no window (any more)
  ForeignWindow,  // the window belongs to another process
  Refused,        // the desktop would not put the hook in place
};

struct HookResult {
  HookStatus status = HookStatus::Hooked;
  // The desktop's own error number when it refused, else 0.
  std::uint32_t errorNumber = 0;
};

}  // namespace forms
