// Colour values as the program stores them: OLE colours 0x00BBGGRR, red in the low byte. A value
// with the top bit set names a system colour (0x80000000 | index) and is resolved through the
// platform.
#pragma once

#include <cstdint>
#include <optional>

namespace forms {

using OleColor = std::uint32_t;

constexpr OleColor Rgb(int red, int green, int blue) {
  return static_cast<OleColor>(red & 0xFF) | (static_cast<OleColor>(green & 0xFF) << 8) |
         (static_cast<OleColor>(blue & 0xFF) << 16);
}
constexpr int RedOf(OleColor c) {
  return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(OleColor c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(OleColor c) {
  return static_cast<int>((c >> 16) & 0xFF);
}

constexpr OleColor kSystemColorFlag = 0x80000000u;
constexpr bool IsSystemColor(OleColor c) {
  return (c & kSystemColorFlag) != 0;
}

// System colour indices the program uses.
constexpr OleColor kColorHighlight = kSystemColorFlag | 13;
constexpr OleColor kColorButtonFace = kSystemColorFlag | 15;
constexpr OleColor kColorWindowText = kSystemColorFlag | 8;

constexpr OleColor kBlack = Rgb(0, 0, 0);
constexpr OleColor kWhite = Rgb(255, 255, 255);
// Pure blue: the background of the program's see-through windows, cut away by their key colour.
constexpr OleColor kSeeThroughKey = Rgb(0, 0, 255);

// The highest system colour index the desktop knows.
constexpr int kMaxSystemColorIndex = 30;

// A plain colour (top byte 0) is itself; a system colour (0x80000000 | index, index 0..30) is the
// desktop's current value of it; any other value cannot be translated.
std::optional<OleColor> TranslateColor(OleColor color);
// The colour to draw: TranslateColor, with black for a value that cannot be translated.
OleColor DrawnColor(OleColor color);

}  // namespace forms
