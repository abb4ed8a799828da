// The timer control: calls onTick every Interval milliseconds while Enabled. Enabling (again)
// schedules the first tick one full interval later. The backend does the scheduling.
#pragma once

#include <functional>

namespace forms {

class Form;

class Timer {
 public:
  explicit Timer(Form& owner, int interval = 0, bool enabled = false);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Stops the ticks for good; the owning form calls this when it is unloaded.
  void Shutdown();

  // Called by the backend when a tick falls due.
  void Fire();

  std::function<void()> onTick;

 private:
  // Starts or stops the platform's schedule to match Enabled and Interval.
  void Reschedule();

  int interval_ = 0;
  bool enabled_ = false;
  bool scheduled_ = false;
  bool shutDown_ = false;
};

}  // namespace forms
