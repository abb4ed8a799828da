// Drawing with GDI: an off-screen canvas the windows paint into, and the text runs of a user
// control's picture. Qt paints into a QImage in QtWindow and QtUserControl instead.
//
// Implemented features:
//  [X] A 32-bit DIB section with a memory DC, filled with a colour, with pictures drawn pixel for
//      pixel (each core pixel a block of device pixels; the double-size drawing above 100 %).
//  [X] Text runs: each line at its cell's top-left in its font and colour, never over the pixels
//      the picture covers; smoothed or not.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "forms/Bitmap.h"

namespace win32 {

// A 32-bit top-down DIB section with a memory DC selected into it.
class Canvas {
 public:
  Canvas(HDC reference, int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  bool Valid() const { return pixels_ != nullptr; }

  void Fill(COLORREF color);
  // Opaque pixels of `picture` (in the core's pixels) with its top-left corner at device pixel
  // (x, y), each covering the device pixels that belong to it; transparent ones leave what is
  // there. Whole pixels, never blended: a key colour stays exact.
  // Above 100 % a picture's drawing at twice the size is used where it has one, so that it is
  // as sharp as the screen allows.
  void Draw(const forms::Bitmap& picture, int x, int y);

 private:
  // COLORREF is 0x00BBGGRR; a DIB pixel is 0x00RRGGBB.
  static std::uint32_t ToDib(COLORREF c) {
    return (c & 0x0000FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
  }

  int width_;
  int height_;
  HBITMAP bitmap_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Draws text runs of a user control's picture: each at its cell's top-left, line by line, and
// never over the pixels the picture covers.
void PaintTextRuns(HDC dc, const std::vector<forms::TextRun>& runs, bool smooth);

}  // namespace win32
