// The tick schedule all backends share: ticks on a fixed grid from the start, a stall caught up
// one tick at a time, ties in the order the ticks were scheduled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/Runtime.h"
#include "forms/TickSchedule.h"
#include "forms/Timer.h"
#include "platform/sim/SimPlatform.h"

namespace {

using Ms = std::chrono::milliseconds;

struct Step {
  enum class Kind { Start, Stop, Take } kind;
  char timer;  // 'A' or 'B'; unused for Take
  int atMs;
};

struct Case {
  const char* what;
  int intervalA;
  int intervalB;
  std::vector<Step> steps;
  // Every tick taken, as "timer@due", in the order handed out.
  std::string ticks;
  // The earliest due time after the steps; -1 for none.
  int earliestMs;
};

Step Start(char timer, int atMs) {
  return {Step::Kind::Start, timer, atMs};
}
Step Stop(char timer) {
  return {Step::Kind::Stop, timer, 0};
}
Step TakeAll(int atMs) {
  return {Step::Kind::Take, ' ', atMs};
}

TEST(TickScheduleTest, TicksFallDueOnTheirGridInOrder) {
  sim::SimPlatform platform;
  forms::SetPlatform(&platform);
  const std::vector<Case> cases = {
      {"nothing is due before one interval", 100, 100, {Start('A', 0), TakeAll(99)}, "", 100},
      {"due exactly at the interval", 100, 100, {Start('A', 0), TakeAll(100)}, "A@100 ", 200},
      {"a stall is caught up one tick at a time",
       100,
       100,
       {Start('A', 0), TakeAll(350)},
       "A@100 A@200 A@300 ",
       400},
      {"a late tick does not move the grid", 10, 10, {Start('A', 5), TakeAll(22)}, "A@15 ", 25},
      {"starting again starts a new grid",
       100,
       100,
       {Start('A', 0), TakeAll(120), Start('A', 150), TakeAll(260)},
       "A@100 A@250 ",
       350},
      {"two timers interleave by due time",
       30,
       50,
       {Start('A', 0), Start('B', 0), TakeAll(100)},
       "A@30 B@50 A@60 A@90 B@100 ",
       120},
      {"equal intervals tick in the order started",
       100,
       100,
       {Start('B', 0), Start('A', 0), TakeAll(200)},
       "B@100 A@100 B@200 A@200 ",
       300},
      // At 200 B's tick has waited since the start, A's only since its tick at 100.
      {"a tie goes to the tick scheduled first",
       100,
       200,
       {Start('A', 0), Start('B', 0), TakeAll(400)},
       "A@100 B@200 A@200 A@300 B@400 A@400 ",
       500},
      {"a stopped timer is gone", 100, 100, {Start('A', 0), Stop('A'), TakeAll(500)}, "", -1},
      {"the other runs on",
       100,
       70,
       {Start('A', 0), Start('B', 0), Stop('A'), TakeAll(150)},
       "B@70 B@140 ",
       210},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forms::Form form("form");
    forms::Timer a(form, c.intervalA, false);
    forms::Timer b(form, c.intervalB, false);
    forms::TickSchedule schedule;
    std::string ticks;
    for (const Step& step : c.steps) {
      forms::Timer& timer = step.timer == 'A' ? a : b;
      switch (step.kind) {
        case Step::Kind::Start:
          schedule.Start(timer, Ms(step.atMs));
          break;
        case Step::Kind::Stop:
          schedule.Stop(timer);
          break;
        case Step::Kind::Take:
          while (const auto tick = schedule.TakeDue(Ms(step.atMs))) {
            ticks += (tick->timer == &a ? "A@" : "B@") +
                     std::to_string(std::chrono::duration_cast<Ms>(tick->due).count()) + " ";
          }
          break;
      }
    }
    EXPECT_EQ(ticks, c.ticks);
    const auto earliest = schedule.EarliestDue();
    EXPECT_EQ(earliest ? std::chrono::duration_cast<Ms>(*earliest).count() : -1, c.earliestMs);
  }
  forms::SetPlatform(nullptr);
}

}  // namespace
