// The core's text on the system's screen: lines, the screen's DPI, and the core's fonts as GDI
// fonts.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "forms/Font.h"
#include "forms/Platform.h"
#include "platform/win32/Win32Utf16.h"

namespace win32 {

// The lines of `text` (forms::SplitLines), in UTF-16.
std::vector<std::wstring> Lines(std::string_view text);

// Dots per inch of the primary screen, as the system reports them to this (DPI-aware) program.
int ScreenDpi();

// The core works in pixels of a 96-dpi screen (15 twips each), whatever the real screen; the
// windows are made and drawn in the device's own pixels, so that text is sharp at 125 % or 150 %.
// A logical pixel x covers the device pixels from ToDevice(x) up to ToDevice(x + 1); a device
// pixel belongs to the logical pixel ToLogical(d).
int ToDevice(int logical);
int ToLogical(int device);

// A GDI font for `font` at the screen's DPI. 宋体 (SimSun) comes first; a system without it gets
// the font it substitutes (Wine: the CJK font its font settings name). `smooth` false asks for
// glyphs without antialiasing: over a see-through key colour a blended edge would show the key.
class GdiFont {
 public:
  GdiFont(const forms::Font& font, bool smooth);
  ~GdiFont();
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;
  HFONT Get() const { return font_; }

 private:
  HFONT font_;
};

// The extent of `text` in `font`: the widest line, and one line height per line.
forms::TextExtent MeasureText(HDC dc, const forms::Font& font, std::string_view text);

}  // namespace win32
