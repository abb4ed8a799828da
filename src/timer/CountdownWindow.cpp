#include "timer/CountdownWindow.h"

#include "forms/Runtime.h"
#include "forms/Translation.h"
#include "forms/Tray.h"
#include "popup/Reminder.h"
#include "timer/Timers.h"

namespace timer {
namespace {

// Whole seconds from `fromMs` to `toMs`, to the nearest: a tick a little late or early still
// counts as the second it was due.
std::int64_t SecondsBetween(std::int64_t fromMs, std::int64_t toMs) {
  const std::int64_t ms = toMs - fromMs;
  return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
}
}  // namespace

std::string FormatOvertime(int seconds) {
  const int hours = seconds / 3600;
  const std::string minutesAndSeconds =
      TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
  return "-" + (hours == 0 ? minutesAndSeconds : std::to_string(hours) + ":" + minutesAndSeconds);
}

CountdownWindow::CountdownWindow(Timers& timers)
    : TimerWindow(timers, forms::Tr("提示窗体")), pauseClock(*this, 1000, false) {
  pauseClock.onTick = [this] { NotifyEndChanged(); };
}

void CountdownWindow::OnLoad() {
  PrepareWindow();
  const std::optional<TalkLength> length = timers_.LengthToCount();
  const std::int64_t now = forms::LocalTimeMs();
  int seconds = length ? length->seconds : 0;
  followsClock_ = length && length->untilClock;
  if (followsClock_) {
    // The first second shown is the part of a second left over, rounded up: the count reaches
    // 00:00 within a second after the clock time.
    const std::int64_t leftMs = NextClockTimeMs(length->seconds, now) - now;
    seconds = static_cast<int>((leftMs + 999) / 1000);
  }
  countFromMs_ = now;
  countAt_ = seconds;
  SetTotalSeconds(seconds);
  ApplyStoredColor();
  // Loaded before any length was handed over (a tray command before the first start), it shows
  // 00:00 and does not count.
  Running = length.has_value();
  if (Running) {
    Tick();
  } else {
    ShowTime(FormatTime(0, 0, 0));
  }
  PlaceWindow();
  tickTimer.SetEnabled(true);
}

void CountdownWindow::Tick() {
  const std::int64_t now = forms::LocalTimeMs();
  if (OvertimeSeconds) {
    TickOvertime();
    countFromMs_ = now;
    NotifyEndChanged();
    return;
  }
  if (!Running) {
    countFromMs_ = now;
    if (BackToSetupAfterReminder && timers_.Reminder().PopupIfLoaded() == nullptr) BackToSetup();
    return;
  }
  if (followsClock_) {
    const std::int64_t due = countAt_ - SecondsBetween(countFromMs_, now);
    SetTotalSeconds(static_cast<int>(due < 0 ? 0 : due));
  } else {
    countFromMs_ = now;
    countAt_ = TotalSeconds();
  }
  const int shown = TotalSeconds();
  ShowTime(FormatTime(Hours, Minutes, Seconds));
  SetSignalColor(WarningColor(shown));
  if (shown == 0) {
    // Cleared first: the reminder's slide-in lets other events run, and a tick arriving then must
    // not count below zero.
    Running = false;
    SetTotalSeconds(-1);
    TimeUp();
  } else {
    SetTotalSeconds(shown - 1);
  }
  NotifyEndChanged();
}

void CountdownWindow::TimeUp() {
  timeUp_ = true;
  pauseClock.SetEnabled(false);
  if (Options().overtime) {
    // Set before the reminder rises: its slide-in lets the next tick run.
    OvertimeSeconds = 0;
    RaiseReminder();
    return;
  }
  RaiseReminder();
  if (!forms::SystemTrayAvailable()) {
    BackToSetupAfterReminder = true;
    return;
  }
  digits.SetVisible(false);
}

void CountdownWindow::TickOvertime() {
  const std::size_t shownLength = digits.Caption().size();
  OvertimeSeconds = *OvertimeSeconds + 1;
  ShowTime(FormatOvertime(*OvertimeSeconds));
  SetSignalColor(kAlarmColor);
  // The minus sign and the hours widen the text: the window grows leftwards from its right edge.
  if (digits.Caption().size() != shownLength) FitToDigits();
}

void CountdownWindow::AdjustBy(int seconds) {
  if (seconds == 0) return;
  if (Running) {
    const int left = TotalSeconds() + 1 + seconds;
    countAt_ += seconds;
    if (left <= 0) {
      // All that was left is taken: time is up now, as at the last tick.
      followsClock_ = false;
      SetTotalSeconds(0);
      Tick();
      return;
    }
    ShowLeft(left);
    return;
  }
  // After time-up only added time counts, less the time already past zero.
  if (!timeUp_ || seconds < 0) return;
  const int left = seconds - OvertimeSeconds.value_or(0);
  if (left <= 0) {
    const std::size_t shownLength = digits.Caption().size();
    OvertimeSeconds = -left;
    ShowTime(FormatOvertime(*OvertimeSeconds));
    if (digits.Caption().size() != shownLength) FitToDigits();
    NotifyEndChanged();
    return;
  }
  timeUp_ = false;
  OvertimeSeconds.reset();
  BackToSetupAfterReminder = false;
  digits.SetVisible(true);
  Running = true;
  // The count goes on by the ticks, the next one a second after the last.
  followsClock_ = false;
  ShowLeft(left);
}

void CountdownWindow::ShowLeft(int secondsLeft) {
  const std::size_t shownLength = digits.Caption().size();
  SetTotalSeconds(secondsLeft);
  ShowTime(FormatTime(Hours, Minutes, Seconds));
  SetSignalColor(WarningColor(secondsLeft));
  if (digits.Caption().size() != shownLength) FitToDigits();
  SetTotalSeconds(secondsLeft - 1);
  if (!followsClock_) countAt_ = secondsLeft;
  pauseClock.SetEnabled(Paused());
  NotifyEndChanged();
}

std::string CountdownWindow::EndInView() const {
  if (OvertimeSeconds) {
    if (*OvertimeSeconds < 60) return forms::Tr(kTimeUpInView);
    return forms::Tr("超时 {1} 分钟", {std::to_string(*OvertimeSeconds / 60)});
  }
  if (!Running) return timeUp_ ? forms::Tr(kTimeUpInView) : "";
  return forms::Tr("结束于 {1}", {EndClock()});
}

std::string CountdownWindow::EndClock() const {
  if (OvertimeSeconds || !Running) return {};
  const std::int64_t now = forms::LocalTimeMs();
  // Paused, the count goes on a second after it continues: the end moves on with the clock.
  const std::int64_t endMs =
      Paused() ? now + (TotalSeconds() + 1) * 1000LL : countFromMs_ + countAt_ * 1000LL;
  return ClockText(endMs);
}

void CountdownWindow::PausedChanged() {
  if (!Paused()) {
    // The next tick, a second from now, shows what is due next.
    countFromMs_ = forms::LocalTimeMs();
    countAt_ = TotalSeconds() + 1;
  }
  pauseClock.SetEnabled(Paused() && Running);
}

std::optional<forms::OleColor> CountdownWindow::WarningColor(int secondsLeft) const {
  const settings::Options& options = Options();
  if (options.warningMinutes > 0 && secondsLeft <= options.warningMinutes * 60) {
    return kAlarmColor;
  }
  if (options.earlyWarningMinutes > 0 && secondsLeft <= options.earlyWarningMinutes * 60) {
    return kEarlyWarningColor;
  }
  return std::nullopt;
}

std::string CountdownWindow::WarningLevel() const {
  // Between ticks Hours:Minutes:Seconds is already the next second to show.
  const std::optional<forms::OleColor> colour =
      Running ? WarningColor(TotalSeconds() + 1) : std::nullopt;
  if (!colour) return "normal";
  return *colour == kAlarmColor ? "alarm" : "warning";
}

void CountdownWindow::OptionsChanged() {
  // Between ticks Hours:Minutes:Seconds is already the next second to show.
  if (Running) SetSignalColor(WarningColor(TotalSeconds() + 1));
}

}  // namespace timer
