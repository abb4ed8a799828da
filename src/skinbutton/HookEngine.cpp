#include "skinbutton/HookEngine.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>

#include "forms/Platform.h"
#include "forms/Runtime.h"
#include "forms/UserControl.h"

namespace skinbutton {
namespace {

// The routines as the reports name them.
constexpr std::string_view kHookRoutine = "sc_Subclass";
constexpr std::string_view kUnhookRoutine = "sc_UnSubclass";
constexpr std::string_view kAddRoutine = "zAddMsg";
constexpr std::string_view kRemoveRoutine = "zDelMsg";
constexpr std::string_view kFindRoutine = "zMap_hWnd";

// The kinds of events one side of a relay passes to the callback.
class EventTable {
 public:
  bool Passes(forms::ControlEventKind kind) const {
    if (count_ < 0) return true;
    const auto used = entries_.begin() + count_;
    return std::find(entries_.begin(), used, kind) != used;
  }

  void PassAll() { count_ = -1; }
  void PassNone() { count_ = 0; }

  // False when the table is full: every place ever taken counts, freed or not, so a full table
  // refuses even a kind it holds already.
  bool Add(forms::ControlEventKind kind) {
    if (count_ >= kHookTableEntries) return false;
    // An every-event table becomes a table of just this kind.
    const int used = std::max(count_, 0);
    for (int i = 0; i < used; ++i) {
      if (!entries_[i]) {
        entries_[i] = kind;
        return true;
      }
      if (entries_[i] == kind) return true;
    }
    entries_[used] = kind;
    count_ = used + 1;
    return true;
  }

  // False when the kind is not among the places in use. Its place becomes free; the count of
  // places taken stays.
  bool Remove(forms::ControlEventKind kind) {
    for (int i = 0; i < count_; ++i) {
      if (entries_[i] == kind) {
        entries_[i].reset();
        return true;
      }
    }
    return false;
  }

 private:
  // 0: no event; negative: every event; 1..kHookTableEntries: the places taken.
  int count_ = 0;
  std::array<std::optional<forms::ControlEventKind>, kHookTableEntries> entries_{};
};

std::string Hex(forms::ControlEventKind kind) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(kind));
  return text;
}

bool Names(HookWhen when, HookWhen side) {
  return (static_cast<int>(when) & static_cast<int>(side)) != 0;
}

// Runs `action` on the tables of `relay` that `when` names; nothing when there is no relay.
// (A template, so that it takes the engine's private relay type without naming it.)
template <class RelayType, class Action>
void ForEachTable(RelayType* relay, HookWhen when, Action action) {
  if (relay == nullptr) return;
  if (Names(when, HookWhen::Before)) action(relay->before);
  if (Names(when, HookWhen::After)) action(relay->after);
}

}  // namespace

// One hooked control: its tables, and its place in the control's hook chain.
class HookEngine::Relay final : public forms::ControlEventHook,
                                public std::enable_shared_from_this<Relay> {
 public:
  Relay(forms::UserControl& control, HookCallback& callback)
      : control_(control), callback_(callback) {}

  const forms::UserControl& Control() const { return control_; }
  // Still in the control's chain, and not on its way out.
  bool Active() const { return !releasePending_ && !released_; }

  EventTable before;
  EventTable after;

  forms::EventResult OnEvent(const forms::ControlEvent& event,
                             const forms::OwnHandling& ownHandling) override {
    // The engine may let go of this relay inside a callback; it lives until the event is done.
    const std::shared_ptr<Relay> keepAlive = shared_from_this();
    ++eventsRunning_;
    bool handled = false;
    forms::EventResult result = forms::EventResult::Default;
    if (!released_ && before.Passes(event.kind)) {
      callback_.OnHookedEvent(HookWhen::Before, control_, event, handled, result);
    }
    if (!handled) {
      ++ownHandlingRunning_;
      result = ownHandling();
      --ownHandlingRunning_;
      if (ReleaseDue()) {
        Release();
      } else if (!released_ && after.Passes(event.kind)) {
        callback_.OnHookedEvent(HookWhen::After, control_, event, handled, result);
      }
    }
    --eventsRunning_;
    // Unhooked in the After call, or in a Before call that handled the event itself.
    if (ReleaseDue()) Release();
    return result;
  }

  void OnWindowEnded() override { released_ = true; }

  // Empties the tables and leaves the chain as soon as no call into the window's own handling
  // runs; straight away when no event runs through this relay.
  void RequestRelease() {
    before.PassNone();
    after.PassNone();
    releasePending_ = true;
    if (eventsRunning_ == 0 && ReleaseDue()) Release();
  }

 private:
  bool ReleaseDue() const { return releasePending_ && !released_ && ownHandlingRunning_ == 0; }

  void Release() {
    released_ = true;
    forms::GetPlatform().UnhookControlEvents(control_, *this);
  }

  forms::UserControl& control_;
  HookCallback& callback_;
  // Events running through this relay now (nested when the own handling sends more).
  int eventsRunning_ = 0;
  // Calls into the window's own handling running now.
  int ownHandlingRunning_ = 0;
  bool releasePending_ = false;
  // Out of the chain: unhooked, or the window ended.
  bool released_ = false;
};

HookEngine::HookEngine(std::string typeName) : typeName_(std::move(typeName)) {}

HookEngine::~HookEngine() {
  UnhookAll();
}

bool HookEngine::Hook(forms::UserControl& control, HookCallback& callback) {
  const auto sameControl = [&](const std::shared_ptr<Relay>& relay) {
    return &relay->Control() == &control;
  };
  if (relays_) {
    const auto known = std::find_if(relays_->begin(), relays_->end(), sameControl);
    if (known != relays_->end() && (*known)->Active()) {
      Report(kHookRoutine, "Window handle is already subclassed");
      return false;
    }
  }
  auto relay = std::make_shared<Relay>(control, callback);
  const forms::HookResult hooked = forms::GetPlatform().HookControlEvents(control, *relay);
  switch (hooked.status) {
    case forms::HookStatus::Hooked:
      break;
    case forms::HookStatus::NoSuchWindow:
      Report(kHookRoutine, "Invalid window handle");
      return false;
    case forms::HookStatus::ForeignWindow:
      Report(kHookRoutine, "Window handle belongs to another process");
      return false;
    case forms::HookStatus::Refused:
      // The request got as far as the desktop: the engine has started, with nothing hooked.
      if (!relays_) relays_.emplace();
      Report(kHookRoutine, "SetWindowLong failed, error #" + std::to_string(hooked.errorNumber));
      return false;
  }
  if (!relays_) relays_.emplace();
  // A control whose window ended under an earlier hook of this engine: the new hook takes its
  // place (the old relay is out of every chain already).
  std::erase_if(*relays_, sameControl);
  relays_->push_back(std::move(relay));
  return true;
}

void HookEngine::Unhook(forms::UserControl& control) {
  if (!relays_) {
    Report(kUnhookRoutine, "Window handle isn't subclassed");
    return;
  }
  std::shared_ptr<Relay>* slot = Find(control);
  if (slot == nullptr) return;
  // The engine lets go of the relay now; a relay still inside an event keeps itself alive.
  const std::shared_ptr<Relay> leaving = std::move(*slot);
  relays_->erase(relays_->begin() + (slot - relays_->data()));
  if (leaving->Active()) leaving->RequestRelease();
}

void HookEngine::UnhookAll() {
  if (!relays_) return;
  // The newest first; a control whose window ended needs nothing.
  const std::vector<std::shared_ptr<Relay>> relays = std::move(*relays_);
  relays_.reset();
  for (auto it = relays.rbegin(); it != relays.rend(); ++it) {
    if ((*it)->Active()) (*it)->RequestRelease();
  }
}

void HookEngine::Watch(forms::UserControl& control, forms::ControlEventKind kind, HookWhen when) {
  assert(static_cast<int>(kind) > 0 && "Event kinds are numbered from 1");
  ForEachTable(FindActive(control), when, [&](EventTable& table) {
    if (!table.Add(kind)) {
      Report(kAddRoutine,
             "Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
             "ALL_MESSAGES instead of specific message values");
    }
  });
}

void HookEngine::WatchAll(forms::UserControl& control, HookWhen when) {
  ForEachTable(FindActive(control), when, [](EventTable& table) { table.PassAll(); });
}

void HookEngine::Unwatch(forms::UserControl& control, forms::ControlEventKind kind, HookWhen when) {
  ForEachTable(FindActive(control), when, [&](EventTable& table) {
    if (!table.Remove(kind))
      Report(kRemoveRoutine, "Message &H" + Hex(kind) + " not found in table");
  });
}

void HookEngine::UnwatchAll(forms::UserControl& control, HookWhen when) {
  ForEachTable(FindActive(control), when, [](EventTable& table) { table.PassNone(); });
}

std::optional<std::vector<const forms::UserControl*>> HookEngine::HookedControls() const {
  if (!relays_) return std::nullopt;
  std::vector<const forms::UserControl*> controls;
  for (const std::shared_ptr<Relay>& relay : *relays_) controls.push_back(&relay->Control());
  return controls;
}

std::shared_ptr<HookEngine::Relay>* HookEngine::Find(const forms::UserControl& control) {
  if (!relays_) {
    Report(kFindRoutine, "Subclassing hasn't been started");
    return nullptr;
  }
  for (std::shared_ptr<Relay>& relay : *relays_) {
    if (&relay->Control() == &control) return &relay;
  }
  Report(kFindRoutine, "Window handle isn't subclassed");
  return nullptr;
}

HookEngine::Relay* HookEngine::FindActive(const forms::UserControl& control) {
  std::shared_ptr<Relay>* slot = Find(control);
  // A control whose window ended under the hook: nothing left to act on, and nothing to report.
  return slot != nullptr && (*slot)->Active() ? slot->get() : nullptr;
}

void HookEngine::Report(std::string_view routine, std::string_view message) {
  forms::GetPlatform().LogErrorEvent(typeName_ + "." + std::string(routine) + ": " +
                                     std::string(message));
  forms::MsgBox(std::string(message) + ".", forms::MessageBoxKind::Warning,
                "Error in " + typeName_ + "." + std::string(routine));
}

}  // namespace skinbutton
