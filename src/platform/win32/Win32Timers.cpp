#include "platform/win32/Win32Timers.h"

#include <mmsystem.h>

#include <algorithm>
#include <chrono>

namespace win32 {
namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which older headers lack.
constexpr DWORD kHighResolutionTimer = 0x00000002;

}  // namespace

std::int64_t TimerScheduler::NowMicroseconds() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart / frequency * 1'000'000 + now.QuadPart % frequency * 1'000'000 / frequency;
}

TimerScheduler::TimerScheduler(HWND window, UINT dueMessage)
    : window_(window), dueMessage_(dueMessage) {
  waitable_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  highResolution_ = waitable_ != nullptr;
  // Systems before Windows 10 1803 refuse the flag.
  if (waitable_ == nullptr)
    waitable_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  waiter_ = std::thread([this] { Wait(); });
}

TimerScheduler::~TimerScheduler() {
  SetEvent(stop_);
  if (waiter_.joinable()) waiter_.join();
  if (coarsePeriodRaised_) timeEndPeriod(1);
  CloseHandle(stop_);
  if (waitable_ != nullptr) CloseHandle(waitable_);
}

void TimerScheduler::Wait() {
  // Waking up is all this thread does; it should not wait behind busy threads to do it.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  const HANDLE handles[] = {stop_, waitable_};
  for (;;) {
    const DWORD woke = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (woke != WAIT_OBJECT_0 + 1) return;
    // One message at a time in the queue is enough: OnDue looks at the clock itself. Should the
    // queue be full, the next wake-up tries again.
    if (!messagePending_.exchange(true) && !PostMessageW(window_, dueMessage_, 0, 0)) {
      messagePending_ = false;
      Sleep(1);
    }
  }
}

void TimerScheduler::Start(forms::Timer& timer) {
  schedule_.Start(timer, std::chrono::microseconds(NowMicroseconds()));
  if (!highResolution_ && !coarsePeriodRaised_) {
    coarsePeriodRaised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
  }
  Arm();
}

void TimerScheduler::Stop(forms::Timer& timer) {
  schedule_.Stop(timer);
  Arm();
}

void TimerScheduler::Arm() {
  if (waitable_ == nullptr) return;
  const auto due = schedule_.EarliestDue();
  if (!due) {
    CancelWaitableTimer(waitable_);
    return;
  }
  // Relative due times are negative, in units of 100 ns; a time already past fires at once.
  const std::int64_t wait = std::max<std::int64_t>(
      std::chrono::ceil<std::chrono::microseconds>(*due).count() - NowMicroseconds(), 0);
  LARGE_INTEGER relative{};
  relative.QuadPart = -std::max<std::int64_t>(wait * 10, 1);
  SetWaitableTimer(waitable_, &relative, 0, nullptr, nullptr, FALSE);
}

void TimerScheduler::OnDue() {
  messagePending_ = false;
  const auto tick = schedule_.TakeDue(std::chrono::microseconds(NowMicroseconds()));
  Arm();
  // The tick may stop or destroy its timer, or others: nothing is touched after it.
  if (tick) tick->timer->Fire();
}

}  // namespace win32
