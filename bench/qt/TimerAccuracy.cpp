// Measures how true the desktop backend's one-second timer keeps time: runs a forms timer for N
// ticks and reports, for each tick n, its lateness against enable time + n x interval.
//
//   timer_accuracy [ticks=60] [interval_ms=1000]
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "forms/Form.h"
#include "platform/qt/QtPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;

class ProbeForm : public forms::Form {
 public:
  ProbeForm() : forms::Form("probe"), ticker(*this) {}
  forms::Timer ticker;
};

}  // namespace

int main(int argc, char** argv) {
  const int ticks = argc > 1 ? std::atoi(argv[1]) : 60;
  const int intervalMs = argc > 2 ? std::atoi(argv[2]) : 1000;
  QApplication application(argc, argv);
  qtplatform::QtPlatform platform;
  forms::SetPlatform(&platform);

  forms::FormSlot<ProbeForm> slot;
  ProbeForm& form = slot.Get();
  std::vector<double> lateMs;
  Clock::time_point start;
  // Each tick computes its own due time from the count so far: before the push, size() + 1 is this
  // tick's number n, so it is due at start + n × interval. For example, at 1000 ms the third tick
  // has size() 2 and is due at start + 3000 ms; arriving at 3004 ms records 4 ms late.
  form.ticker.onTick = [&] {
    const auto now = Clock::now();
    const auto due = start + std::chrono::milliseconds(intervalMs) * (lateMs.size() + 1);
    lateMs.push_back(std::chrono::duration<double, std::milli>(now - due).count());
    if (static_cast<int>(lateMs.size()) == ticks) QApplication::exit(0);
  };
  form.ticker.SetInterval(intervalMs);
  // Start is taken just before enabling, so lateness counts from enable time and not from setting
  // up the form.
  start = Clock::now();
  form.ticker.SetEnabled(true);
  QApplication::exec();
  form.ticker.SetEnabled(false);

  const double worst = *std::max_element(lateMs.begin(), lateMs.end());
  const double earliest = *std::min_element(lateMs.begin(), lateMs.end());
  double sum = 0;
  for (double late : lateMs) sum += late;
  // The end time adds the last lateness to ticks × interval: 60 ticks at 1000 ms, 3 ms late,
  // prints 60.003 s.
  std::printf(
      "ticks %zu interval %d ms: worst late %.2f ms, mean late %.2f ms, earliest %.2f ms, "
      "last tick late %.2f ms (end at %.3f s)\n",
      lateMs.size(), intervalMs, worst, sum / lateMs.size(), earliest, lateMs.back(),
      (intervalMs * lateMs.size() + lateMs.back()) / 1000.0);
  // Cleared while `platform`, a local, still exists.
  forms::SetPlatform(nullptr);
  return 0;
}
