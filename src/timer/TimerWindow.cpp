#include "timer/TimerWindow.h"

#include "settings/NumberText.h"
#include "app/Program.h"
#include "timer/WindowHelpers.h"
#include "tray/AboutWindow.h"

namespace timer {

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
  SetBackColor(kKeyColor);
  MakeKeyTransparent(*this);
  KeepOnTop(*this);
}

void TimerWindow::ApplyStoredColor() {
  const std::string stored =
      app::ReadIni(app::kSettingsSection, app::kKeyDigitColor, app::kSettingsFile);
  if (stored == app::kNotSet) return;
  if (const auto color = app::ToColor(stored)) {
    digits.SetForeColor(static_cast<forms::OleColor>(*color));
  } else {
    forms::app::LogEvent("Ignoring the stored digit colour \"" + stored + "\": not a number");
  }
}

void TimerWindow::PlaceWindow() {
  SetWidth(digits.Width());
  SetHeight(digits.Height());
  digits.Move(0, 0);
  SetTop(300);
  SetLeft(forms::screen::Width() - Width() - 500);
}

void TimerWindow::OnDigitsPressed(int button, int /*shift*/, float /*x*/, float /*y*/) {
  if (button == forms::kLeftButton) {
    timer::StartDrag(*this);
  } else if (button == forms::kRightButton) {
    tray::aboutWindow().OnStopClicked();
  } else if (button == forms::kMiddleButton) {
    // Only on a desktop without a tray: the tray menu is then reached from here.
    tray::aboutWindow().OnDigitsMenuRequested();
  }
}

}  // namespace timer
