#include "timer/TimerWindow.h"

namespace timer {
namespace {
TimerWindowLinks gLinks;
}  // namespace

void ConnectTimerWindows(TimerWindowLinks links) {
  gLinks = std::move(links);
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
  digits.SetFont(forms::SongTi(42, true));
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
}

void TimerWindow::ApplyStoredColor() {
  if (!gLinks.storedDigitColor) return;
  if (const auto color = gLinks.storedDigitColor()) SetDigitColor(*color);
}

void TimerWindow::SetDigitColor(forms::OleColor color) {
  digits.SetForeColor(color == forms::kSeeThroughKey ? kNearestToKey : color);
}

void TimerWindow::PlaceWindow() {
  SetWidth(digits.Width());
  SetHeight(digits.Height());
  digits.Move(0, 0);
  SetTop(300);
  SetLeft(forms::screen::Width() - Width() - 500);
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
