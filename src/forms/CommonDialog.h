// The common dialog control: it has no visible part and shows the desktop's standard dialogs on
// request. Only the colour dialog is used.
#pragma once

#include "forms/Color.h"

namespace forms {

class CommonDialog {
 public:
  // The colour of the last confirmed choice; black (0) before any.
  OleColor Color() const { return color_; }
  void SetColor(OleColor color) { color_ = color; }

  // Shows the colour dialog, modal, starting on Color(). A confirmed choice (black too) becomes
  // Color() and gives true; a cancel leaves Color() as it was and gives false.
  bool ShowColor();

 private:
  OleColor color_ = kBlack;
};

}  // namespace forms
