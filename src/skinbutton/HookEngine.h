// The hook engine: lets its owner watch the events of any number of user controls by standing in
// front of each control's own event handling (forms::Platform::HookControlEvents).
//
// For each hooked control the engine puts a relay in the control's hook chain. For every event
// the relay calls the callback when the event's kind is in the "before" table, then the window's
// own handling, then the callback again when the kind is in the "after" table. A control can be
// unhooked from inside its own callback: the relay stays in place while the window's own
// handling runs and takes itself out as soon as no call into that handling is running any more,
// at the latest when the event that asked for it ends.
//
// Failures are reported with an event-log line of the error type and a warning box, and the
// routine that failed stops; nothing is thrown. The reports name the routines by the names users
// of the control know from its error messages ("sc_Subclass", "zAddMsg", ...).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/ControlEvents.h"

namespace forms {
class UserControl;
}

namespace skinbutton {

// Capacity of each filter table.
constexpr int kHookTableEntries = 32;

// Which table a watch names, and which side of the window's own handling a callback runs on.
enum class HookWhen { Before = 1, After = 2, BeforeAndAfter = 3 };

// What the engine calls back.
class HookCallback {
 public:
  // `when` is Before or After the window's own handling of `event`. `handled` starts false: set
  // in the Before call, it skips the own handling and the After call. `result` starts 0 and
  // becomes the own handling's result; what it holds at the end is the event's result.
  virtual void OnHookedEvent(HookWhen when, forms::UserControl& control,
                             const forms::ControlEvent& event, bool& handled,
                             forms::EventResult& result) = 0;

 protected:
  ~HookCallback() = default;
};

class HookEngine {
 public:
  // `typeName` heads the error reports ("SkinButton").
  explicit HookEngine(std::string typeName);
  // Unhooks every control.
  ~HookEngine();
  HookEngine(const HookEngine&) = delete;
  HookEngine& operator=(const HookEngine&) = delete;

  // Hooks `control` with `callback`, both tables empty. A control is hooked once per engine.
  // `callback` must stay alive until the control is unhooked.
  bool Hook(forms::UserControl& control, HookCallback& callback);
  void Unhook(forms::UserControl& control);
  void UnhookAll();
  // Adds `kind` to the table(s) named by `when`.
  void Watch(forms::UserControl& control, forms::ControlEventKind kind, HookWhen when);
  // Puts the table(s) named by `when` into the every-event state.
  void WatchAll(forms::UserControl& control, HookWhen when);
  // Removes `kind` from the table(s) named by `when`; reports a kind that is not there.
  void Unwatch(forms::UserControl& control, forms::ControlEventKind kind, HookWhen when);
  // Empties the table(s) named by `when`.
  void UnwatchAll(forms::UserControl& control, HookWhen when);

  // The controls the engine knows, in the order they were hooked; nothing before the first hook
  // and after UnhookAll. A control whose window ended while hooked stays in the list, and the
  // routines leave it alone without a report.
  std::optional<std::vector<const forms::UserControl*>> HookedControls() const;

 private:
  class Relay;

  // The engine's place for `control`, reported when there is none.
  std::shared_ptr<Relay>* Find(const forms::UserControl& control);
  // The relay of `control` if it is still hooked.
  Relay* FindActive(const forms::UserControl& control);
  void Report(std::string_view routine, std::string_view message);

  std::string typeName_;
  // Absent until a hook gets as far as the desktop, and again after UnhookAll.
  std::optional<std::vector<std::shared_ptr<Relay>>> relays_;
};

}  // namespace skinbutton
