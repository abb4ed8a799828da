#include "forms/UiTaskQueue.h"

#include <cstddef>
#include <utility>

#include "forms/Runtime.h"

namespace forms {

bool UiTaskQueue::Add(std::function<void()> task) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!closed_) {
      tasks_.push_back(std::move(task));
      return !std::exchange(wakeOnItsWay_, true);
    }
  }
  // Dropped outside the lock: what the task holds may hand over work as it goes.
  return false;
}

void UiTaskQueue::WakeFailed() {
  const std::lock_guard<std::mutex> lock(mutex_);
  wakeOnItsWay_ = false;
}

int UiTaskQueue::RunPending() {
  std::size_t waiting = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // This wake-up has arrived: a task added from now on asks for the next.
    wakeOnItsWay_ = false;
    waiting = tasks_.size();
  }
  int ran = 0;
  for (std::size_t i = 0; i < waiting; ++i) {
    std::function<void()> task;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      // A nested loop inside an earlier task may have run the rest, or the program closed the
      // queue.
      if (tasks_.empty()) break;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    Dispatch(task);
    ++ran;
  }
  return ran;
}

bool UiTaskQueue::HasPending() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return !tasks_.empty();
}

void UiTaskQueue::Close() {
  std::deque<std::function<void()>> dropped;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    dropped.swap(tasks_);
  }
  // `dropped` goes outside the lock, for the reason Add gives.
}

void UiTaskQueue::Reopen() {
  const std::lock_guard<std::mutex> lock(mutex_);
  closed_ = false;
  // A wake-up lost to the closing would hold back every task to come; a spare one runs nothing.
  wakeOnItsWay_ = false;
}

}  // namespace forms
