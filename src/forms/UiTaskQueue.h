// The tasks other threads hand to the user-interface thread (Platform::RunOnUiThread), as every
// backend keeps them: a backend adds each task here and wakes its event loop when Add asks it to;
// the woken loop runs what waits with RunPending.
//
// One wake-up is on its way at a time, however many tasks come meanwhile, so a busy thread never
// floods the event loop with wake-ups; one wake-up may run many tasks. Each wake-up runs at most
// the tasks that were there when it began: a task that hands over another never keeps the loop
// from the rest of its events.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace forms {

class UiTaskQueue {
 public:
  UiTaskQueue() = default;
  UiTaskQueue(const UiTaskQueue&) = delete;
  UiTaskQueue& operator=(const UiTaskQueue&) = delete;

  // Any thread. Keeps `task` for RunPending. True when the caller must now wake the
  // user-interface thread to run it (no wake-up is on its way yet); false when one is, or when
  // the queue is closed and the task was dropped.
  bool Add(std::function<void()> task);
  // Any thread: the wake-up that Add asked for could not be sent, so the next Add asks again.
  void WakeFailed();

  // The user-interface thread, woken. Runs the tasks waiting now, each inside Dispatch, in the
  // order they came; those added meanwhile wait for the wake-up Add asks for. A task that runs a
  // nested event loop may run later ones in it: the order stays the same. Returns how many ran.
  int RunPending();
  // Whether a task waits.
  bool HasPending() const;

  // Any thread. Drops the waiting tasks, and drops every task added from now on; the program is
  // ending.
  void Close();
  // Takes tasks again after Close (a headless desktop that the next test reuses).
  void Reopen();

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  bool wakeOnItsWay_ = false;
  bool closed_ = false;
};

}  // namespace forms
