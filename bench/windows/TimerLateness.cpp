// Measures how late the Windows backend's 1000 ms timer ticks come: starts one timer through the
// real Win32 platform, runs the message loop for N ticks (120 unless given) and prints each tick's
// lateness against start + n × 1000 ms, then the mean and the worst. Not a test: a number for
// bench/windows/timer_lateness.sh.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "forms/Form.h"
#include "forms/Timer.h"
#include "platform/win32/Win32Platform.h"

int main(int argc, char** argv) {
  const int ticks = argc > 1 ? std::atoi(argv[1]) : 120;
  win32::Win32Platform platform(GetModuleHandleW(nullptr));
  forms::SetPlatform(&platform);
  forms::Form owner("timer lateness");
  forms::Timer timer(owner, 1000, false);
  std::vector<double> lateness;
  std::int64_t start = 0;
  timer.onTick = [&] {
    const std::int64_t now = win32::TimerScheduler::NowMicroseconds();
    const std::int64_t due = start + static_cast<std::int64_t>(lateness.size() + 1) * 1'000'000;
    lateness.push_back(static_cast<double>(now - due) / 1000.0);
    std::printf("tick %zu: %.2f ms late\n", lateness.size(), lateness.back());
    std::fflush(stdout);
    if (static_cast<int>(lateness.size()) >= ticks) platform.Quit(0);
  };
  start = win32::TimerScheduler::NowMicroseconds();
  timer.SetEnabled(true);
  platform.Run();
  timer.Shutdown();
  double sum = 0;
  for (const double late : lateness) sum += late;
  const double worst = lateness.empty() ? 0 : *std::max_element(lateness.begin(), lateness.end());
  std::printf("%zu ticks: mean %.2f ms late, worst %.2f ms\n", lateness.size(),
              lateness.empty() ? 0.0 : sum / static_cast<double>(lateness.size()), worst);
  return 0;
}
