// Conversions between the forms run-time's types and the system's, in one place (the counterpart
// of QtConvert).
//
// Implemented features:
//  [X] Colours: OLE 0x00BBGGRR -> COLORREF (system colours resolved).
//  [X] Regions: forms::Region -> a GDI region in device pixels.
//  [X] Pictures: forms::Bitmap -> a 32-bit icon, scaled to a square.
//  [X] Keyboard modifiers and held mouse buttons -> the handlers' masks; virtual keys ->
//  forms::Key.
#pragma once

#include <windows.h>

#include "forms/Bitmap.h"
#include "forms/Color.h"
#include "forms/Control.h"
#include "forms/Region.h"

namespace win32 {

// The handlers' shift mask from the keys held now.
int ShiftMask();
// The handlers' button mask from a mouse message's wParam.
int ButtonsHeld(WPARAM wParam);
// The forms' name of a virtual key.
forms::Key ToKey(WPARAM virtualKey);

// A colour as GDI wants it: the core's colours are 0x00BBGGRR already; system colours resolved.
COLORREF ToColorRef(forms::OleColor color);
// A core region as a GDI region (the caller owns it).
HRGN ToRegion(const forms::Region& region);
// A 32-bit icon from a picture, scaled to `size` pixels square (the caller owns it); null if the
// picture is empty.
HICON IconFromPicture(const forms::Bitmap& picture, int size);

}  // namespace win32
