// Work handed to the user-interface thread from other threads on Windows: the program window
// runs it when the message posted to it arrives, on the thread that owns the window, in the
// order handed over; once the program quits, what comes is dropped.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "forms/Runtime.h"
#include "platform/win32/Win32Platform.h"

namespace {

// Handles the thread's messages until `done` or `boundMs` have passed.
template <class Done>
void PumpUntil(win32::Win32Platform& platform, Done done, ULONGLONG boundMs) {
  const ULONGLONG bound = GetTickCount64() + boundMs;
  while (!done() && GetTickCount64() < bound) {
    platform.DoEvents();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

TEST(Win32UiTasksTest, TasksFromSeveralThreadsRunOnTheWindowsThreadInEachThreadsOrder) {
  win32::Win32Platform platform(GetModuleHandleW(nullptr));
  forms::PlatformInstall install(platform);
  ASSERT_NE(FindWindowW(L"SpeakerTimerProgram", nullptr), nullptr)
      << "no program window to run the tasks (under Wine: no display?)";
  constexpr int kThreads = 3;
  constexpr int kTasksEach = 300;
  struct TaskRun {
    int thread;
    int index;
    DWORD ranOn;
  };
  std::vector<TaskRun> runs;  // touched on this thread only, by the tasks
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kTasksEach; ++i) {
        forms::RunOnUiThread([&runs, t, i] { runs.push_back({t, i, GetCurrentThreadId()}); });
      }
    });
  }
  go = true;
  // A few seconds at most, for a broken hand-over.
  PumpUntil(
      platform, [&] { return runs.size() == kThreads * kTasksEach; }, 5000);
  for (std::thread& thread : threads) thread.join();

  ASSERT_EQ(runs.size(), static_cast<std::size_t>(kThreads * kTasksEach));
  std::vector<int> next(kThreads, 0);
  for (const TaskRun& run : runs) {
    EXPECT_EQ(run.ranOn, GetCurrentThreadId()) << "thread " << run.thread;
    EXPECT_EQ(run.index, next[static_cast<std::size_t>(run.thread)]++)
        << "thread " << run.thread << " out of order";
  }
}

TEST(Win32UiTasksTest, NothingRunsOnceTheProgramQuits) {
  const auto held = std::make_shared<int>(0);
  int ran = 0;
  {
    win32::Win32Platform platform(GetModuleHandleW(nullptr));
    forms::PlatformInstall install(platform);
    // Handed over, and its message posted, when the program quits.
    std::thread([&ran, held] { forms::RunOnUiThread([&ran, held] { ++ran; }); }).join();
    platform.Quit(0);
    std::thread([&ran, held] { forms::RunOnUiThread([&ran, held] { ++ran; }); }).join();
    PumpUntil(
        platform, [] { return false; }, 200);
  }
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(held.use_count(), 1) << "the dropped tasks let go of what they held";
  // The quit message stays for the loops to come; none comes in this test.
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

}  // namespace
