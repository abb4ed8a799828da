#include "timer/Timers.h"

#include <memory>
#include <utility>

#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"

namespace timer {

Timers::Timers(popup::Reminder& reminder, TimerWindowLinks links)
    : reminder_(reminder),
      links_(std::move(links)),
      countdown_([this] { return std::make_unique<CountdownWindow>(*this); }),
      countUp_([this] { return std::make_unique<CountUpWindow>(*this); }) {}

Timers::~Timers() = default;

CountdownWindow& Timers::Countdown() {
  return countdown_.Get();
}
CountdownWindow* Timers::CountdownIfLoaded() const {
  return countdown_.IfLoaded();
}
CountUpWindow& Timers::CountUp() {
  return countUp_.Get();
}
CountUpWindow* Timers::CountUpIfLoaded() const {
  return countUp_.IfLoaded();
}

TimerWindow& Timers::WindowInUse() {
  if (mode_ == TimerMode::Countdown) return Countdown();
  return CountUp();
}

TimerWindow* Timers::WindowInUseIfLoaded() const {
  if (mode_ == TimerMode::Countdown) return CountdownIfLoaded();
  return CountUpIfLoaded();
}

void Timers::EndWindowInUse() {
  if (TimerWindow* window = WindowInUseIfLoaded()) window->Unload();
}

TimerWindow* Timers::RunningTimer() const {
  TimerWindow* window = WindowInUseIfLoaded();
  return window != nullptr && window->Visible() ? window : nullptr;
}

void Timers::Discard() {
  countdown_.Discard();
  countUp_.Discard();
}

}  // namespace timer
