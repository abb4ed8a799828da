// A rectangle of pixels: on a bitmap, in a window, or on the desktop.
#pragma once

namespace forms {

// Pixels left <= x < right, top <= y < bottom.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return left >= right || top >= bottom; }

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace forms
