// Shaping a window to its picture: the parts in a key colour are cut away.
#pragma once

#include "forms/Bitmap.h"
#include "forms/Color.h"
#include "forms/Form.h"
#include "forms/Region.h"

namespace popup {

// The shape of a window whose client area shows `surface`: every pixel whose colour differs from
// `keyColor`, except the top row and the leftmost column, which are never part of it. A key with
// bits above the colour (a system colour) matches no pixel.
forms::Region ShapeRegion(const forms::Bitmap& surface, forms::OleColor keyColor);

// Cuts `form`'s window to ShapeRegion of its surface (background colour with the picture at the
// top-left), so the key-coloured parts are neither drawn nor hit by the mouse. Call it before the
// window is first shown, and again whenever the size, background or picture changes.
void ShapeFromPicture(forms::Form& form, forms::OleColor keyColor);

}  // namespace popup
