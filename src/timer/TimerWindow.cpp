#include "timer/TimerWindow.h"

#include "app/Convert.h"
#include "app/modSystem.h"
#include "timer/WindowHelpers.h"
#include "tray/frmAbout.h"

namespace timer {

std::string TwoDigits(int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

std::string FormatTime(int hours, int minutes, int seconds) {
  std::string text = TwoDigits(minutes) + ":" + TwoDigits(seconds);
  return hours == 0 ? text : TwoDigits(hours) + ":" + text;
}

TimerWindow::TimerWindow(std::string caption)
    : forms::Form(std::move(caption)), lblTime(*this, "digits"), TmDate(*this, 1000, false) {
  SetBorderStyle(forms::BorderStyle::None);
  SetShowInTaskbar(false);
  // The digits float over the speaker's slides: showing or clicking them must not take the
  // keyboard away from the presentation.
  SetActivatesOnShow(false);
  lblTime.SetFont(forms::SongTi(42, true));
  lblTime.SetForeColor(kDesignDigitColor);
  lblTime.SetBackTransparent(true);
  lblTime.SetAlignment(forms::Alignment::Right);
  lblTime.SetAutoSize(true);
  lblTime.SetCaption("00:59");
  lblTime.OnMouseDown = [this](int button, int shift, float x, float y) {
    lblTime_MouseDown(button, shift, x, y);
  };
  TmDate.OnTimer = [this] { Tick(); };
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
    lblTime.SetForeColor(static_cast<forms::OleColor>(*color));
  } else {
    forms::app::LogEvent("Ignoring the stored digit colour \"" + stored + "\": not a number");
  }
}

void TimerWindow::PlaceWindow() {
  SetWidth(lblTime.Width());
  SetHeight(lblTime.Height());
  lblTime.Move(0, 0);
  SetTop(300);
  SetLeft(forms::screen::Width() - Width() - 500);
}

void TimerWindow::lblTime_MouseDown(int button, int /*shift*/, float /*x*/, float /*y*/) {
  if (button == forms::kLeftButton) {
    timer::StartDrag(*this);
  } else if (button == forms::kRightButton) {
    tray::frmAbout().MenuStop_Click();
  } else if (button == forms::kMiddleButton) {
    // Only on a desktop without a tray: the tray menu is then reached from here.
    tray::frmAbout().MenuFromDigits();
  }
}

}  // namespace timer
