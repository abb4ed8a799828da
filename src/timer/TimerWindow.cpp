#include "timer/TimerWindow.h"

#include "forms/Sound.h"
#include "popup/ShowReminder.h"

namespace timer {
namespace {
TimerWindowLinks gLinks;
}  // namespace

void ConnectTimerWindows(TimerWindowLinks links) {
  gLinks = std::move(links);
}

forms::OleColor OutlineColorFor(forms::OleColor color) {
  const forms::OleColor drawn = forms::DrawnColor(color);
  // Perceived brightness, 0..255, weighted as the eye weighs the three primaries.
  const int brightness =
      (299 * forms::RedOf(drawn) + 587 * forms::GreenOf(drawn) + 114 * forms::BlueOf(drawn)) / 1000;
  return brightness < 128 ? forms::kWhite : forms::kBlack;
}

std::string TwoDigits(int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

std::string FormatTime(int hours, int minutes, int seconds) {
  std::string text = TwoDigits(minutes) + ":" + TwoDigits(seconds);
  return hours == 0 ? text : TwoDigits(hours) + ":" + text;
}

TimerWindow::TimerWindow(std::string caption)
    : forms::Form(std::move(caption)), digits(*this, "digits"), tickTimer(*this, 1000, false) {
  SetBorderStyle(forms::BorderStyle::None);
  SetShowInTaskbar(false);
  // The digits float over the speaker's slides: showing or clicking them must not take the
  // keyboard away from the presentation.
  SetActivatesOnShow(false);
  digits.SetFont(forms::SongTi(settings::kDefaultDigitPoints, true));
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
  options_ = gLinks.options ? gLinks.options() : settings::Options{};
  popup::SetReminderScreen(options_.screen);
  digits.SetFont(forms::SongTi(options_.digitPoints, true));
  signalColor_.reset();
  ShowDigitColor();
  if (gLinks.runningChanged) gLinks.runningChanged(this);
}

void TimerWindow::ApplyOptions(const settings::Options& options) {
  const bool screenChanged = options.screen != options_.screen;
  options_ = options;
  popup::SetReminderScreen(options_.screen);
  digits.SetFont(forms::SongTi(options_.digitPoints, true));
  OptionsChanged();
  ShowDigitColor();
  if (screenChanged) {
    PlaceWindow();
  } else {
    FitToDigits();
  }
  if (gLinks.runningChanged) gLinks.runningChanged(this);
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
  if (gLinks.endChanged) gLinks.endChanged(this);
}

forms::UnloadDecision TimerWindow::OnUnload() {
  if (gLinks.runningChanged) gLinks.runningChanged(nullptr);
  if (gLinks.endChanged) gLinks.endChanged(nullptr);
  return forms::UnloadDecision::Proceed;
}

void TimerWindow::RaiseReminder() {
  // The chime plays by itself while the reminder slides in; it never holds the reminder up.
  if (options_.chime) forms::PlaySound(kChimeSound);
  popup::ShowReminder(kTimeUpMessage);
}

void TimerWindow::ApplyStoredColor() {
  if (!gLinks.storedDigitColor) return;
  if (const auto color = gLinks.storedDigitColor()) SetDigitColor(*color);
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

void TimerWindow::FitToDigits() {
  const int right = Left() + Width();
  digits.Move(0, 0);
  SetWidth(digits.Width());
  SetHeight(digits.Height());
  SetLeft(right - Width());
}

void TimerWindow::PlaceWindow() {
  SetWidth(digits.Width());
  SetHeight(digits.Height());
  digits.Move(0, 0);
  const forms::screen::Area screen = forms::screen::AreaOf(options_.screen);
  SetTop(screen.top + 300);
  SetLeft(screen.right - Width() - 500);
}

void TimerWindow::BackToSetup() {
  if (gLinks.backToSetup) gLinks.backToSetup();
}

void TimerWindow::OnDragEnded() {
  MoveOntoNearestScreen();
}

void TimerWindow::OnDigitsPressed(int button, int /*shift*/, float /*x*/, float /*y*/) {
  if (button == forms::kLeftButton) {
    StartDrag();
  } else if (button == forms::kRightButton) {
    if (gLinks.stopRequested) gLinks.stopRequested();
  } else if (button == forms::kMiddleButton) {
    if (gLinks.menuRequested) gLinks.menuRequested();
  }
}

}  // namespace timer
