// The queue that holds the tasks other threads hand to the user-interface thread: when the event
// loop must be woken, how much one wake-up runs, and what closing drops.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/UiTaskQueue.h"

namespace {

TEST(UiTaskQueueTest, OneWakeUpIsAskedForUntilItArrives) {
  forms::UiTaskQueue queue;
  int ran = 0;
  EXPECT_TRUE(queue.Add([&] { ++ran; })) << "the first task wakes the loop";
  EXPECT_FALSE(queue.Add([&] { ++ran; })) << "a wake-up is on its way already";
  EXPECT_EQ(queue.RunPending(), 2);
  EXPECT_EQ(ran, 2);
  EXPECT_FALSE(queue.HasPending());

  // After the wake-up, the next task asks for another.
  EXPECT_TRUE(queue.Add([&] { ++ran; }));
  // One that could not be sent is asked for again by the next task.
  queue.WakeFailed();
  EXPECT_TRUE(queue.Add([&] { ++ran; }));
  EXPECT_EQ(queue.RunPending(), 2);
  EXPECT_EQ(ran, 4);
}

TEST(UiTaskQueueTest, AWakeUpRunsOnlyTheTasksThatWereThereWhenItCame) {
  forms::UiTaskQueue queue;
  std::string order;
  bool askedToWake = false;
  queue.Add([&] {
    order += "first;";
    // Handed over while the loop runs tasks: it waits for a wake-up of its own, so a task that
    // keeps handing over work never holds the event loop in one wake-up.
    askedToWake = queue.Add([&] { order += "handed over by the first;"; });
  });
  queue.Add([&] { order += "second;"; });

  EXPECT_EQ(queue.RunPending(), 2);
  EXPECT_EQ(order, "first;second;");
  EXPECT_TRUE(askedToWake);
  EXPECT_TRUE(queue.HasPending());
  EXPECT_EQ(queue.RunPending(), 1);
  EXPECT_EQ(order, "first;second;handed over by the first;");
}

TEST(UiTaskQueueTest, ALoopNestedInATaskKeepsTheOrderOfHandOver) {
  forms::UiTaskQueue queue;
  std::string order;
  queue.Add([&] {
    order += "first begins;";
    queue.Add([&] { order += "third;"; });
    // A message box: its loop is woken and runs what waits, the second task first.
    queue.RunPending();
    order += "first ends;";
  });
  queue.Add([&] { order += "second;"; });

  EXPECT_EQ(queue.RunPending(), 1) << "the nested loop ran the rest";
  EXPECT_EQ(order, "first begins;second;third;first ends;");
  EXPECT_FALSE(queue.HasPending());
}

TEST(UiTaskQueueTest, ClosingDropsTheWaitingTasksAndEveryLaterOne) {
  forms::UiTaskQueue queue;
  const auto held = std::make_shared<int>(0);
  int ran = 0;
  queue.Add([&ran, held] { ++ran; });
  queue.Close();
  EXPECT_EQ(held.use_count(), 1) << "the waiting task was dropped, with what it held";
  EXPECT_FALSE(queue.Add([&ran, held] { ++ran; })) << "nothing to wake for";
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(queue.RunPending(), 0);
  EXPECT_EQ(ran, 0);

  // Closed while a wake-up was on its way, then opened again: the next task still wakes the
  // loop.
  forms::UiTaskQueue reused;
  EXPECT_TRUE(reused.Add([] {}));
  reused.Close();
  reused.Reopen();
  EXPECT_TRUE(reused.Add([&] { ++ran; }));
  EXPECT_EQ(reused.RunPending(), 1);
  EXPECT_EQ(ran, 1);
}

TEST(UiTaskQueueTest, ATaskThatClosesTheQueueEndsTheRun) {
  forms::UiTaskQueue queue;
  std::string order;
  queue.Add([&] {
    order += "quit;";
    queue.Close();
  });
  queue.Add([&] { order += "after quitting;"; });
  EXPECT_EQ(queue.RunPending(), 1);
  EXPECT_EQ(order, "quit;");
}

}  // namespace
