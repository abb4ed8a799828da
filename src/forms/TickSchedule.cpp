#include "forms/TickSchedule.h"

#include <algorithm>

#include "forms/Timer.h"

namespace forms {

void TickSchedule::Start(Timer& timer, Time now) {
  // A timer runs only with an interval above zero; the floor keeps a bad one from spinning.
  const Time interval = std::chrono::milliseconds(std::max(1, timer.Interval()));
  entries_.insert_or_assign(&timer, Entry{&timer, now, interval, 0, nextOrder_++});
}

void TickSchedule::Stop(const Timer& timer) {
  entries_.erase(&timer);
}

std::optional<TickSchedule::Time> TickSchedule::EarliestDue() const {
  std::optional<Time> earliest;
  for (const auto& [timer, entry] : entries_) {
    if (!earliest || entry.NextDue() < *earliest) earliest = entry.NextDue();
  }
  return earliest;
}

std::optional<TickSchedule::Tick> TickSchedule::TakeDue(Time now) {
  Entry* first = nullptr;
  for (auto& [timer, entry] : entries_) {
    if (entry.NextDue() > now) continue;
    if (first == nullptr || entry.NextDue() < first->NextDue() ||
        (entry.NextDue() == first->NextDue() && entry.order < first->order)) {
      first = &entry;
    }
  }
  if (first == nullptr) return std::nullopt;
  const Tick tick{first->timer, first->NextDue()};
  ++first->ticksDone;
  first->order = nextOrder_++;
  return tick;
}

}  // namespace forms
