// Work handed to the user-interface thread from other threads on Qt: Qt's event loop runs it on
// the main thread, in the order handed over; once the program quits, its event loop ends or its
// platform is gone, what comes is dropped.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "forms/Runtime.h"
#include "platform/qt/QtPlatform.h"

namespace qtplatform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs the event loop for `span`, for what must not happen.
void RunFor(Clock::duration span) {
  const Clock::time_point end = Clock::now() + span;
  while (Clock::now() < end) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

bool OnMainThread() {
  return QThread::currentThread() == qApp->thread();
}

TEST(QtUiTasksTest, TheEventLoopRunsTasksFromAThreadOnTheMainThreadInOrder) {
  QtPlatform platform;
  forms::PlatformInstall install(platform);
  constexpr int kTasks = 300;
  std::vector<int> order;
  bool allOnMainThread = true;
  std::string dispatchOrder;
  QEventLoop loop;

  std::thread thread([&] {
    for (int i = 0; i < kTasks; ++i) {
      forms::RunOnUiThread([&, i] {
        allOnMainThread = allOnMainThread && OnMainThread();
        order.push_back(i);
        if (i == 0) {
          // Inside a Dispatch of its own: what it defers runs as it ends.
          forms::Defer([&] { dispatchOrder += "deferred;"; });
          dispatchOrder += "first ends;";
        }
        if (i == kTasks - 1) loop.quit();
      });
    }
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // a bound for a broken hand-over
  loop.exec();
  thread.join();

  ASSERT_EQ(order.size(), static_cast<std::size_t>(kTasks));
  for (int i = 0; i < kTasks; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(allOnMainThread);
  EXPECT_EQ(dispatchOrder, "first ends;deferred;");
}

TEST(QtUiTasksTest, NothingRunsOnceTheProgramQuits) {
  QtPlatform platform;
  forms::PlatformInstall install(platform);
  const auto held = std::make_shared<int>(0);
  int ran = 0;
  // Handed over, and its wake-up on its way, when the program quits (outside any event loop,
  // so Quit returns).
  std::thread([&ran, held] { forms::RunOnUiThread([&ran, held] { ++ran; }); }).join();
  platform.Quit(0);
  std::thread([&ran, held] { forms::RunOnUiThread([&ran, held] { ++ran; }); }).join();

  RunFor(100ms);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(held.use_count(), 1) << "the dropped tasks let go of what they held";
}

TEST(QtUiTasksTest, NothingRunsOnceTheEventLoopHasEnded) {
  QtPlatform platform;
  forms::PlatformInstall install(platform);
  int ran = 0;
  // The application's event loop ends as a session's end would end it, not through Quit.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  std::thread([&] { forms::RunOnUiThread([&] { ++ran; }); }).join();

  RunFor(100ms);
  EXPECT_EQ(ran, 0);
}

TEST(QtUiTasksTest, ATaskWaitingWhenThePlatformGoesNeverRuns) {
  auto platform = std::make_unique<QtPlatform>();
  forms::SetPlatform(platform.get());
  int ran = 0;
  std::thread([&] { forms::RunOnUiThread([&] { ++ran; }); }).join();
  forms::SetPlatform(nullptr);
  platform.reset();
  // The queued wake-up went with the platform; a thread that hands over later finds none.
  std::thread([&] { forms::RunOnUiThread([&] { ++ran; }); }).join();

  RunFor(100ms);
  EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace qtplatform
