// The one place where the core's UTF-8 text becomes the system's UTF-16 and back, and where the
// core's fonts become GDI fonts.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "forms/Font.h"
#include "forms/Platform.h"

namespace win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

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
