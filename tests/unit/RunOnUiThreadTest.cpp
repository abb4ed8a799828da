// Work handed to the user-interface thread from other threads (forms::RunOnUiThread) on the
// headless backend: all of it runs there, in each thread's order, each task inside a Dispatch of
// its own, before the clock moves on; none of it once the program quits or its platform is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "forms/Form.h"
#include "forms/Runtime.h"
#include "forms/Timer.h"
#include "platform/sim/SimPlatform.h"

namespace {

class RunOnUiThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { forms::SetPlatform(&sim_); }
  void TearDown() override { forms::SetPlatform(nullptr); }
  sim::SimPlatform sim_;
};

// What one task saw when it ran.
struct TaskRun {
  int thread = 0;
  int index = 0;
  std::thread::id ranOn;
};

TEST_F(RunOnUiThreadTest, TasksFromSeveralThreadsAllRunOnTheUiThreadInEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kTasksEach = 500;
  std::vector<TaskRun> runs;  // touched on this thread only, by the tasks
  std::atomic<bool> go{false};
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kTasksEach; ++i) {
        forms::RunOnUiThread([&runs, t, i] { runs.push_back({t, i, std::this_thread::get_id()}); });
      }
      ++finished;
    });
  }
  // The event loop runs what comes while the threads still hand work over.
  go = true;
  while (finished < kThreads) sim_.RunUiThreadTasks();
  for (std::thread& thread : threads) thread.join();
  sim_.RunUiThreadTasks();

  ASSERT_EQ(runs.size(), static_cast<std::size_t>(kThreads * kTasksEach));
  std::vector<int> next(kThreads, 0);
  for (const TaskRun& run : runs) {
    EXPECT_EQ(run.ranOn, std::this_thread::get_id()) << "thread " << run.thread;
    EXPECT_EQ(run.index, next[run.thread]++) << "thread " << run.thread << " out of order";
  }
  EXPECT_FALSE(sim_.UiThreadTasksWaiting());
}

TEST_F(RunOnUiThreadTest, EachTaskRunsInADispatchOfItsOwn) {
  std::string order;
  std::thread([&] {
    forms::RunOnUiThread([&] {
      order += "first;";
      // Deferred work runs when the task's own Dispatch ends: after it, before the next task.
      forms::Defer([&] { order += "deferred by the first;"; });
      order += "first ends;";
    });
    forms::RunOnUiThread([&] { order += "second;"; });
  }).join();
  EXPECT_EQ(order, "") << "nothing runs before the user-interface thread's loop does";

  EXPECT_EQ(sim_.RunUiThreadTasks(), 2);
  EXPECT_EQ(order, "first;first ends;deferred by the first;second;");
}

TEST_F(RunOnUiThreadTest, HandedOverWorkRunsBeforeTheClockMovesOn) {
  forms::Form form("form");
  forms::Timer timer(form, 100, false);
  std::string order;
  timer.onTick = [&] {
    order += "tick@" + std::to_string(sim_.NowMs()) + ";";
    // Handed over on the user-interface thread itself: it runs before the next tick.
    forms::RunOnUiThread([&] { order += "from the tick@" + std::to_string(sim_.NowMs()) + ";"; });
  };
  timer.SetEnabled(true);
  std::thread([&] {
    forms::RunOnUiThread([&] { order += "from a thread@" + std::to_string(sim_.NowMs()) + ";"; });
  }).join();

  sim_.AdvanceBy(250);
  EXPECT_EQ(order, "from a thread@0;tick@100;from the tick@100;tick@200;from the tick@200;");
}

TEST_F(RunOnUiThreadTest, NothingRunsOnceTheProgramQuits) {
  const auto held = std::make_shared<int>(0);
  int ran = 0;
  forms::RunOnUiThread([&ran, held] { ++ran; });
  forms::app::End(0);
  std::thread([&ran, held] { forms::RunOnUiThread([&ran, held] { ++ran; }); }).join();

  EXPECT_EQ(sim_.RunUiThreadTasks(), 0);
  sim_.AdvanceBy(1000);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(held.use_count(), 1) << "the dropped tasks let go of what they held";

  // A desktop reset for the next program takes work again.
  sim_.ResetDesktop();
  forms::RunOnUiThread([&ran] { ++ran; });
  EXPECT_EQ(sim_.RunUiThreadTasks(), 1);
  EXPECT_EQ(ran, 1);
}

// Threads keep handing work over while the user-interface thread uninstalls its platform and
// destroys it: what they hand over meanwhile is dropped, and nothing touches the platform that
// went (the address sanitizer would report it).
TEST(RunOnUiThreadEndTest, ThreadsHandingOverWhileThePlatformGoesAreDroppedSafely) {
  auto sim = std::make_unique<sim::SimPlatform>();
  forms::SetPlatform(sim.get());
  const auto held = std::make_shared<int>(0);
  std::atomic<int> ran{0};
  std::atomic<bool> stop{false};
  std::atomic<int> handedOver{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      while (!stop) {
        forms::RunOnUiThread([&ran, held] { ++ran; });
        ++handedOver;
        // Paced, so that the user-interface thread can empty the queue: flat out, three threads
        // on a busy machine outrun it, and the queue grows without end.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    });
  }
  // The user-interface thread runs what comes for a while.
  while (ran < 300) sim->RunUiThreadTasks();

  forms::SetPlatform(nullptr);
  sim.reset();
  const int ranBeforeTheEnd = ran;
  // The threads go on calling for a while with no platform there.
  const int handedOverAtTheEnd = handedOver;
  while (handedOver < handedOverAtTheEnd + 300) std::this_thread::yield();
  stop = true;
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(ran, ranBeforeTheEnd);
  EXPECT_EQ(held.use_count(), 1) << "every task not run was dropped, with what it held";
}

}  // namespace
