// A plain pixel image in the core. Pixels are OLE colours (0x00BBGGRR) with an alpha byte on top:
// 0xFF is opaque, 0 is transparent (pictures with a transparent palette entry).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "forms/Color.h"

namespace forms {

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, OleColor fill = kBlack);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  OleColor At(int x, int y) const { return pixels_[Index(x, y)] & 0x00FFFFFFu; }
  bool IsOpaque(int x, int y) const { return (pixels_[Index(x, y)] >> 24) != 0; }
  void Set(int x, int y, OleColor color) { pixels_[Index(x, y)] = (color & 0x00FFFFFFu) | kOpaque; }
  void SetTransparent(int x, int y) { pixels_[Index(x, y)] = 0; }

  // Draws `picture` unscaled with its top-left corner at (x, y); transparent pixels leave what is
  // below, parts outside this bitmap are clipped.
  void DrawPicture(const Bitmap& picture, int x, int y);

  friend bool operator==(const Bitmap&, const Bitmap&) = default;

 private:
  static constexpr std::uint32_t kOpaque = 0xFF000000u;
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Decodes a PNG (or any format stb_image reads). Alpha below 128 counts as transparent.
// An undecodable input gives an empty bitmap.
Bitmap DecodePicture(std::span<const unsigned char> bytes);

}  // namespace forms
