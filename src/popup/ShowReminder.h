// The time-up reminder: shaping a window to its picture, and showing the reminder popup.
#pragma once

#include <string_view>

#include "forms/Bitmap.h"
#include "forms/Color.h"
#include "forms/Form.h"
#include "forms/Region.h"

namespace popup {

// The colour around the signboard picture that the popup's shape cuts away.
constexpr forms::OleColor kSignboardKey = forms::Rgb(41, 81, 115);

// The shape of a window whose client area shows `surface`: every pixel whose colour differs from
// `keyColor`, except the top row and the leftmost column, which are never part of it. A key with
// bits above the colour (a system colour) matches no pixel.
forms::Region ShapeRegion(const forms::Bitmap& surface, forms::OleColor keyColor);

// Cuts `form`'s window to ShapeRegion of its surface (background colour with the picture at the
// top-left), so the key-coloured parts are neither drawn nor hit by the mouse. Call it before the
// window is first shown, and again whenever the size, background or picture changes.
void ShapeForm(forms::Form& form, forms::OleColor keyColor);

// Shows the reminder popup with `message`. A popup that is not on screen is loaded and rises from
// the bottom right corner of the screen; the message appears when it has arrived and the popup
// slides away 8000 ms later. Called again while the popup is rising, the latest message is the
// one that appears on arrival; while it is at rest, the message is replaced at once and the 8000 ms
// start again; while it is sliding away, that popup vanishes and a fresh one rises.
void ShowReminder(std::string_view message);

}  // namespace popup
