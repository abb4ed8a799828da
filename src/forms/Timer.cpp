#include "forms/Timer.h"

#include "forms/Form.h"
#include "forms/Platform.h"
#include "forms/Runtime.h"

namespace forms {

Timer::Timer(Form& owner, int interval, bool enabled) : interval_(interval), enabled_(enabled) {
  owner.AddTimer(*this);
  // A timer enabled at design starts ticking when its form loads, that is now.
  Reschedule();
}

Timer::~Timer() {
  Shutdown();
}

void Timer::SetInterval(int milliseconds) {
  if (interval_ == milliseconds) return;
  interval_ = milliseconds;
  if (scheduled_) {
    GetPlatform().StopTimer(*this);
    scheduled_ = false;
  }
  Reschedule();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Reschedule();
}

void Timer::Shutdown() {
  shutDown_ = true;
  Reschedule();
}

void Timer::Reschedule() {
  const bool wanted = enabled_ && interval_ > 0 && !shutDown_;
  if (wanted == scheduled_) return;
  scheduled_ = wanted;
  if (wanted) {
    GetPlatform().StartTimer(*this);
  } else {
    GetPlatform().StopTimer(*this);
  }
}

void Timer::Fire() {
  if (!scheduled_) return;
  Dispatch(onTick);
}

}  // namespace forms
