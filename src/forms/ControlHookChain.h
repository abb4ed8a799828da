// The hooks on one user control's window, for a backend that keeps them itself (the headless and
// the Qt backend; a desktop with window subclassing keeps its own chain).
//
// Hooks may be added and taken out at any time, also by a hook while an event runs through the
// chain: a hook taken out is not asked again, not even by the event that is running, and a hook
// added while an event runs sees the next event first.
#pragma once

#include <cstddef>
#include <vector>

#include "forms/ControlEvents.h"

namespace forms {

class ControlHookChain {
 public:
  ControlHookChain() = default;
  ControlHookChain(const ControlHookChain&) = delete;
  ControlHookChain& operator=(const ControlHookChain&) = delete;

  void Add(ControlEventHook& hook);
  // Does nothing for a hook that is not in the chain.
  void Remove(ControlEventHook& hook);
  bool Contains(const ControlEventHook& hook) const;
  int Count() const;

  // Runs `event` through the hooks, newest first; the oldest hook's own handling is
  // `ownHandling`. Without hooks, `ownHandling` runs straight away.
  EventResult Deliver(const ControlEvent& event, const OwnHandling& ownHandling);

  // The window ends: every hook hears OnWindowEnded, and the chain is empty from then on.
  void End();

 private:
  // Asks the newest hook below position `end`, or runs the own handling when none is left.
  EventResult DeliverBelow(std::size_t end, const ControlEvent& event,
                           const OwnHandling& ownHandling);
  void Compact();

  // Oldest first. A hook taken out while an event runs leaves a null entry behind, so that the
  // positions of the running event stay valid; the entries go when no event runs any more.
  std::vector<ControlEventHook*> hooks_;
  int delivering_ = 0;
};

}  // namespace forms
