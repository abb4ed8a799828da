#include "timer/TimerWindow.h"

#include <span>

#include "forms/Sound.h"
#include "forms/Translation.h"
#include "popup/Reminder.h"
#include "timer/Timers.h"

namespace timer {
forms::OleColor OutlineColorFor(forms::OleColor color) {
  const forms::OleColor drawn = forms::DrawnColor(color);
  // Perceived brightness, 0..255, weighted as the eye weighs the three primaries.
  const int brightness =
      (299 * forms::RedOf(drawn) + 587 * forms::GreenOf(drawn) + 114 * forms::BlueOf(drawn)) / 1000;
  return brightness < 128 ? forms::kWhite : forms::kBlack;
}

forms::Font DigitFont(int points) {
  return forms::SongTi(points, true);
}

int FittingDigitPoints(int points, std::string_view text, int ringPixels,
                       const forms::PixelRect& area) {
  const auto fits = [&](int size) {
    const forms::TextExtent extent = forms::GetPlatform().MeasureText(DigitFont(size), text);
    return extent.width + ringPixels <= area.Width() && extent.height + ringPixels <= area.Height();
  };
  if (fits(points)) return points;
  // Text grows with its size: the largest size that fits lies below `points`.
  int best = 1;
  int low = 1;
  int high = points - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    if (fits(middle)) {
      best = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return best;
}

std::string TwoDigits(int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

std::string FormatTime(int hours, int minutes, int seconds) {
  std::string text = TwoDigits(minutes) + ":" + TwoDigits(seconds);
  return hours == 0 ? text : TwoDigits(hours) + ":" + text;
}

TimerWindow::TimerWindow(Timers& timers, std::string caption)
    : forms::Form(std::move(caption)),
      digits(*this, "digits"),
      tickTimer(*this, 1000, false),
      timers_(timers) {
  SetBorderStyle(forms::BorderStyle::None);
  SetShowInTaskbar(false);
  // The digits float over the speaker's slides: showing or clicking them must not take the
  // keyboard away from the presentation.
  SetActivatesOnShow(false);
  digits.SetFont(DigitFont(settings::kDefaultDigitPoints));
  digits.SetForeColor(kDesignDigitColor);
  digits.SetBackTransparent(true);
  digits.SetAlignment(forms::Alignment::Right);
  digits.SetAutoSize(true);
  digits.SetCaption("00:59");
  digits.onMouseDown = [this](int button, int shift, float x, float y) {
    OnDigitsPressed(button, shift, x, y);
  };
  tickTimer.onTick = [this] { Tick(); };
}

void TimerWindow::PrepareWindow() {
  MakeKeyTransparent();
  KeepOnTop();
  options_ = timers_.Links().options ? timers_.Links().options() : settings::Options{};
  timers_.Reminder().SetScreen(options_.screen);
  fittedFor_.reset();
  digits.SetFont(DigitFont(options_.digitPoints));
  signalColor_.reset();
  ShowDigitColor();
  if (timers_.Links().runningChanged) timers_.Links().runningChanged(this);
}

void TimerWindow::ApplyOptions(const settings::Options& options) {
  const bool screenChanged = options.screen != options_.screen;
  options_ = options;
  timers_.Reminder().SetScreen(options_.screen);
  OptionsChanged();
  // The outline's ring counts in the size that fits.
  ShowDigitColor();
  fittedFor_.reset();
  if (screenChanged) {
    PlaceWindow();
  } else {
    FitDigitSize(WorkArea());
    FitToDigits();
  }
  if (timers_.Links().runningChanged) timers_.Links().runningChanged(this);
}

void TimerWindow::SetTotalSeconds(int seconds) {
  Hours = seconds / 3600;
  Minutes = seconds / 60 % 60;
  Seconds = seconds % 60;
}

void TimerWindow::SetPaused(bool paused) {
  if (paused == Paused()) return;
  tickTimer.SetEnabled(!paused);
  PausedChanged();
  NotifyEndChanged();
}

void TimerWindow::NotifyEndChanged() {
  if (timers_.Links().endChanged) timers_.Links().endChanged(this);
}

forms::UnloadDecision TimerWindow::OnUnload() {
  if (timers_.Links().runningChanged) timers_.Links().runningChanged(nullptr);
  if (timers_.Links().endChanged) timers_.Links().endChanged(nullptr);
  return forms::UnloadDecision::Proceed;
}

void TimerWindow::RaiseReminder() {
  // The chime plays by itself while the reminder slides in; it never holds the reminder up.
  if (options_.chime) forms::PlaySound(kChimeSound);
  timers_.Reminder().Show(forms::Tr(kTimeUpMessage));
}

void TimerWindow::ApplyStoredColor() {
  if (!timers_.Links().storedDigitColor) return;
  if (const auto color = timers_.Links().storedDigitColor()) SetDigitColor(*color);
}

void TimerWindow::SetDigitColor(forms::OleColor color) {
  userColor_ = color;
  ShowDigitColor();
}

void TimerWindow::SetSignalColor(std::optional<forms::OleColor> color) {
  if (signalColor_ == color) return;
  signalColor_ = color;
  ShowDigitColor();
}

void TimerWindow::ShowDigitColor() {
  const forms::OleColor color = signalColor_.value_or(userColor_);
  const forms::OleColor shown = color == forms::kSeeThroughKey ? kNearestToKey : color;
  digits.SetForeColor(shown);
  digits.SetOutline(options_.outline ? std::optional(OutlineColorFor(shown)) : std::nullopt);
}

forms::PixelRect TimerWindow::WorkArea() const {
  return forms::screen::WorkAreaOf(forms::screen::NearestTo(PixelBounds()));
}

bool TimerWindow::FitDigitSize(const forms::PixelRect& area) {
  const std::string& text = digits.Caption();
  const bool fitsNow = digits.Width() <= area.Width() * forms::screen::TwipsPerPixelX() &&
                       digits.Height() <= area.Height() * forms::screen::TwipsPerPixelY();
  if (fitsNow && fittedFor_ && fittedFor_->length == text.size() && fittedFor_->area == area) {
    return false;
  }
  const int ring = digits.Outline() ? 2 * forms::kOutlinePixels : 0;
  const int points = FittingDigitPoints(options_.digitPoints, text, ring, area);
  fittedFor_ = FittedFor{text.size(), area};
  if (digits.GetFont() == DigitFont(points)) return false;
  digits.SetFont(DigitFont(points));
  return true;
}

void TimerWindow::ShowTime(std::string text) {
  digits.SetCaption(std::move(text));
  if (FitDigitSize(WorkArea())) FitToDigits();
}

void TimerWindow::FitToDigits() {
  const int right = Left() + Width();
  digits.Move(0, 0);
  SetWidth(digits.Width());
  SetHeight(digits.Height());
  SetLeft(right - Width());
  KeepInWorkArea();
}

void TimerWindow::KeepInWorkArea() {
  const forms::PixelRect area = WorkArea();
  MoveOntoNearest(std::span(&area, 1));
}

void TimerWindow::PlaceWindow() {
  const forms::PixelRect area = forms::screen::WorkAreaOf(options_.screen);
  FitDigitSize(area);
  SetWidth(digits.Width());
  SetHeight(digits.Height());
  digits.Move(0, 0);
  const forms::screen::Area screen = forms::screen::AreaOf(options_.screen);
  SetTop(screen.top + 300);
  SetLeft(screen.right - Width() - 500);
  // A panel or taskbar there keeps its place: the digits come as close as its work area allows.
  MoveOntoNearest(std::span(&area, 1));
}

void TimerWindow::BackToSetup() {
  if (timers_.Links().backToSetup) timers_.Links().backToSetup();
}

void TimerWindow::OnDragEnded() {
  MoveOntoNearestScreen();
}

void TimerWindow::OnDigitsPressed(int button, int /*shift*/, float /*x*/, float /*y*/) {
  if (button == forms::kLeftButton) {
    StartDrag();
  } else if (button == forms::kRightButton) {
    if (timers_.Links().stopRequested) timers_.Links().stopRequested();
  } else if (button == forms::kMiddleButton) {
    if (timers_.Links().menuRequested) timers_.Links().menuRequested();
  }
}

}  // namespace timer
