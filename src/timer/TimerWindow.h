// What the countdown and the count-up window share: borderless see-through digits at the top
// right of the screen, ticking once a second, dragged with the left button and stopped with the
// right one.
#pragma once

#include <string>

#include "forms/Form.h"

namespace timer {

// The digits' colour unless the settings file holds another.
constexpr forms::OleColor kDesignDigitColor = forms::Rgb(0, 0, 192);

// "07" for 7, "42" for 42, "100" for 100.
std::string TwoDigits(int value);
// "mm:ss" while hours is 0, "hh:mm:ss" otherwise.
std::string FormatTime(int hours, int minutes, int seconds);

class TimerWindow : public forms::Form {
 public:
  explicit TimerWindow(std::string caption);

  forms::Label digits;
  forms::Timer tickTimer;

  // Fits the window to the digits once and puts it 300 twips from the top and 500 twips from the
  // right edge of the screen.
  void PlaceWindow();
  void OnDigitsPressed(int button, int shift, float x, float y);

 protected:
  // Sets the background to the key colour and puts the window on top.
  void PrepareWindow();
  // Makes a stored digit colour the digits' colour; a missing or unusable one leaves the design
  // colour.
  void ApplyStoredColor();
  virtual void Tick() = 0;
};

}  // namespace timer
