// The three window operations that make the program's borderless windows float: a see-through
// key colour, the always-on-top band, and dragging without a title bar.
#pragma once

#include "forms/Color.h"
#include "forms/Form.h"

namespace timer {

// Pure blue: the background colour of every window that MakeKeyTransparent cuts away.
constexpr forms::OleColor kKeyColor = forms::Rgb(0, 0, 255);

// Pixels of exactly kKeyColor become invisible and let clicks through; all others stay opaque.
void MakeKeyTransparent(forms::Form& form);
// Puts the window into (or back on top of) the always-on-top band; place and size stay.
void KeepOnTop(forms::Form& form);
// The window follows the mouse until the button is released.
void StartDrag(forms::Form& form);

}  // namespace timer
