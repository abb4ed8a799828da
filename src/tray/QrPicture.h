// The phone links as QR codes: pictures that a phone's camera reads off the screen.
#pragma once

#include <string_view>

#include "forms/Bitmap.h"

namespace tray {

// The light margin around a code, in modules, on every side: readers need it to find the code.
constexpr int kQuietZoneModules = 4;

// The side of one module in pixels when a code of `modules` modules a side, quiet zone included,
// is to fit into `side` pixels: the most whole pixels that fit, and never less than one.
int ModulePixels(int modules, int side);

// `text` (its UTF-8 bytes) as a QR code of the smallest size that holds it, with the strongest
// error correction that size allows: dark modules black, light modules and the quiet zone white,
// each module a square of ModulePixels whole pixels, so that the picture is as large as fits
// into `side` x `side` pixels. Empty for empty text, or text too long for any QR code.
forms::Bitmap QrPicture(std::string_view text, int side);

}  // namespace tray
