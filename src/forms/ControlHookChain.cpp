#include "forms/ControlHookChain.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace forms {

void ControlHookChain::Add(ControlEventHook& hook) {
  assert(!Contains(hook) && "A hook stands in a control's chain once");
  hooks_.push_back(&hook);
}

void ControlHookChain::Remove(ControlEventHook& hook) {
  const auto it = std::find(hooks_.begin(), hooks_.end(), &hook);
  if (it == hooks_.end()) return;
  if (delivering_ > 0) {
    *it = nullptr;
  } else {
    hooks_.erase(it);
  }
}

bool ControlHookChain::Contains(const ControlEventHook& hook) const {
  return std::find(hooks_.begin(), hooks_.end(), &hook) != hooks_.end();
}

int ControlHookChain::Count() const {
  return static_cast<int>(std::count_if(
      hooks_.begin(), hooks_.end(), [](const ControlEventHook* hook) { return hook != nullptr; }));
}

EventResult ControlHookChain::Deliver(const ControlEvent& event, const OwnHandling& ownHandling) {
  ++delivering_;
  struct Leave {
    ControlHookChain& chain;
    ~Leave() {
      if (--chain.delivering_ == 0) chain.Compact();
    }
  } leave{*this};
  return DeliverBelow(hooks_.size(), event, ownHandling);
}

EventResult ControlHookChain::DeliverBelow(std::size_t end, const ControlEvent& event,
                                           const OwnHandling& ownHandling) {
  std::size_t next = end;
  while (next > 0 && hooks_[next - 1] == nullptr) --next;
  if (next == 0) return ownHandling();
  ControlEventHook* hook = hooks_[next - 1];
  return hook->OnEvent(event, [this, next, &event, &ownHandling] {
    return DeliverBelow(next - 1, event, ownHandling);
  });
}

void ControlHookChain::End() {
  // Each hook is out of the chain before it hears of the end, so that nothing it does then can
  // reach it through the chain again.
  for (std::size_t i = hooks_.size(); i-- > 0;) {
    ControlEventHook* hook = std::exchange(hooks_[i], nullptr);
    if (hook != nullptr) hook->OnWindowEnded();
  }
  if (delivering_ == 0) hooks_.clear();
}

void ControlHookChain::Compact() {
  std::erase(hooks_, nullptr);
}

}  // namespace forms
