// The ticks of a forms timer on Qt's event loop: never before their time on the monotonic clock,
// never pushed back by a late one, one at a time, and none once the timer is stopped.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "forms/Form.h"
#include "forms/Timer.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtTimers.h"

namespace qtplatform {
namespace {

using namespace std::chrono_literals;
using Clock = SteadyClock;

TEST(QtTimersTest, TicksKeepTheirScheduleThroughAStallAndStopWithTheTimer) {
  QtPlatform platform;
  forms::PlatformInstall install(platform);
  forms::Form form("form");
  forms::Timer timer(form, 10, false);
  constexpr auto kInterval = 10ms;
  constexpr auto kStall = 300ms;
  constexpr int kTicks = 40;

  std::vector<Clock::time_point> ticks;
  int depth = 0;
  int deepest = 0;
  QEventLoop loop;
  timer.onTick = [&] {
    deepest = std::max(deepest, ++depth);
    ticks.push_back(Clock::now());
    // The first tick holds the event loop for many intervals.
    if (ticks.size() == 1) std::this_thread::sleep_for(kStall);
    // Stopped inside its own tick; the loop then waits a while for a tick that must not come.
    if (ticks.size() == kTicks) {
      timer.SetEnabled(false);
      QTimer::singleShot(50, &loop, &QEventLoop::quit);
    }
    --depth;
  };
  QTimer::singleShot(10'000, &loop, &QEventLoop::quit);  // a bound for a broken timer

  const Clock::time_point start = Clock::now();
  timer.SetEnabled(true);
  loop.exec();

  ASSERT_EQ(ticks.size(), static_cast<std::size_t>(kTicks));
  EXPECT_EQ(deepest, 1) << "a tick ran inside another";
  for (std::size_t n = 0; n < ticks.size(); ++n) {
    EXPECT_GE(ticks[n], start + kInterval * (n + 1)) << "tick " << n + 1 << " came early";
  }
  // The ticks missed in the stall came at once, one after another: the last is not pushed back
  // by the stall, which would bring it no earlier than start + 40 intervals + the stall.
  EXPECT_LT(ticks.back(), start + kInterval * kTicks + kStall - 50ms);
}

// Runs the event loop until `done` or, for a broken alarm, a few seconds.
template <class Done>
void RunUntil(Done done) {
  const Clock::time_point bound = Clock::now() + 5s;
  while (!done() && Clock::now() < bound) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
}

// Runs the event loop for `span`, for what must not happen.
void RunFor(Clock::duration span) {
  const Clock::time_point end = Clock::now() + span;
  while (Clock::now() < end) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

TEST(QtTimersTest, AnAlarmRingsAtItsTimeAndOnceAndNotAfterItIsCancelled) {
  Alarm alarm(nullptr);
  std::vector<Clock::time_point> rings;
  alarm.onRing = [&] { rings.push_back(Clock::now()); };

#if defined(__linux__)
  EXPECT_TRUE(alarm.Exact());
#endif
  // A time already past rings at once; a time ahead rings not before it, and once.
  alarm.Set(Clock::now() - 1s);
  RunUntil([&] { return !rings.empty(); });
  ASSERT_EQ(rings.size(), 1u);
  const Clock::time_point due = Clock::now() + 15ms;
  alarm.Set(due);
  RunUntil([&] { return rings.size() == 2; });
  RunFor(30ms);
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_GE(rings.back(), due);
  // Cancelled after it rang but before the event loop saw it: no ring.
  alarm.Set(Clock::now());
  std::this_thread::sleep_for(5ms);
  alarm.Cancel();
  RunFor(30ms);
  EXPECT_EQ(rings.size(), 2u);
}

}  // namespace
}  // namespace qtplatform
