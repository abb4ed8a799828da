// A headless desktop that answers every request to hook a control with one failure: the answers
// a desktop with foreign windows or a refusing window system gives, which the headless backend
// itself never does.
#pragma once

#include "forms/ControlEvents.h"
#include "forms/UserControl.h"
#include "platform/sim/SimPlatform.h"

class RefusingDesktop final : public sim::SimPlatform {
 public:
  explicit RefusingDesktop(forms::HookResult answer) : answer_(answer) {}
  forms::HookResult HookControlEvents(forms::UserControl&, forms::ControlEventHook&) override {
    return answer_;
  }

 private:
  forms::HookResult answer_;
};
