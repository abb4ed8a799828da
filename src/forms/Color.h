// Colour values as the program stores them: OLE colours 0x00BBGGRR, red in the low byte. A value
// with the top bit set names one of the desktop's colours (0x80000000 | its stored number) and is
// resolved through the platform.
#pragma once

#include <array>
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

// The desktop's own colours, which follow its theme.
enum class SystemColour {
  ScrollBar,
  Desktop,
  ActiveCaption,
  InactiveCaption,
  Menu,
  Window,
  WindowFrame,
  MenuText,
  WindowText,
  CaptionText,
  ActiveBorder,
  InactiveBorder,
  AppWorkspace,
  Highlight,
  HighlightText,
  ButtonFace,
  ButtonShadow,
  GrayText,
  ButtonText,
  InactiveCaptionText,
  ButtonHighlight,
  DarkShadow3D,
  Light3D,
  TooltipText,
  TooltipBackground,
  HotTrack,
  GradientActiveCaption,
  GradientInactiveCaption,
  MenuHighlight,
  MenuBar
};

constexpr OleColor kSystemColorFlag = 0x80000000u;
constexpr bool IsSystemColor(OleColor c) {
  return (c & kSystemColorFlag) != 0;
}

// The number each desktop colour is stored as, after kSystemColorFlag (25 names none).
struct StoredSystemColour {
  SystemColour colour;
  int number;
};
constexpr std::array<StoredSystemColour, 30> kStoredSystemColours{{
    {SystemColour::ScrollBar, 0},
    {SystemColour::Desktop, 1},
    {SystemColour::ActiveCaption, 2},
    {SystemColour::InactiveCaption, 3},
    {SystemColour::Menu, 4},
    {SystemColour::Window, 5},
    {SystemColour::WindowFrame, 6},
    {SystemColour::MenuText, 7},
    {SystemColour::WindowText, 8},
    {SystemColour::CaptionText, 9},
    {SystemColour::ActiveBorder, 10},
    {SystemColour::InactiveBorder, 11},
    {SystemColour::AppWorkspace, 12},
    {SystemColour::Highlight, 13},
    {SystemColour::HighlightText, 14},
    {SystemColour::ButtonFace, 15},
    {SystemColour::ButtonShadow, 16},
    {SystemColour::GrayText, 17},
    {SystemColour::ButtonText, 18},
    {SystemColour::InactiveCaptionText, 19},
    {SystemColour::ButtonHighlight, 20},
    {SystemColour::DarkShadow3D, 21},
    {SystemColour::Light3D, 22},
    {SystemColour::TooltipText, 23},
    {SystemColour::TooltipBackground, 24},
    {SystemColour::HotTrack, 26},
    {SystemColour::GradientActiveCaption, 27},
    {SystemColour::GradientInactiveCaption, 28},
    {SystemColour::MenuHighlight, 29},
    {SystemColour::MenuBar, 30},
}};

// A desktop colour as a stored colour value.
constexpr OleColor Stored(SystemColour colour) {
  for (const StoredSystemColour& stored : kStoredSystemColours) {
    if (stored.colour == colour) return kSystemColorFlag | static_cast<OleColor>(stored.number);
  }
  return kSystemColorFlag;
}

// Desktop colours the program uses, as stored values.
constexpr OleColor kColorHighlight = Stored(SystemColour::Highlight);
constexpr OleColor kColorButtonFace = Stored(SystemColour::ButtonFace);
constexpr OleColor kColorWindowText = Stored(SystemColour::WindowText);

constexpr OleColor kBlack = Rgb(0, 0, 0);
constexpr OleColor kWhite = Rgb(255, 255, 255);
// Pure blue: the background of the program's see-through windows, cut away by their key colour.
constexpr OleColor kSeeThroughKey = Rgb(0, 0, 255);

// A plain colour (top byte 0) is itself; a desktop colour (0x80000000 | a number of
// kStoredSystemColours) is the desktop's current value of it; any other value cannot be
// translated.
std::optional<OleColor> TranslateColor(OleColor color);
// The colour to draw: TranslateColor, with black for a value that cannot be translated.
OleColor DrawnColor(OleColor color);

}  // namespace forms
