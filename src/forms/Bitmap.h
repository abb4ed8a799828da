// A plain pixel image in the core. Pixels are OLE colours (0x00BBGGRR) with an alpha byte on top:
// 0xFF is opaque, 0 is transparent (pictures with a transparent palette entry).
//
// The core cannot rasterise text, so text printed on a bitmap is kept beside the pixels as
// TextRuns; whoever shows the bitmap draws them on top (see TextRun).
//
// A picture may also carry its drawing at twice the size, for screens with more than one device
// pixel per pixel (see DoubleSize).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "forms/Color.h"
#include "forms/Font.h"
#include "forms/Region.h"

namespace forms {

// Text printed on a bitmap, to be drawn over its pixels by the desktop's text service, in list
// order, with a transparent background, smoothed except over pixels of a see-through key colour
// that the desktop cuts away (a blend with them would fringe the glyphs):
//  - the top-left corner of the text's cell (top of the line box, not the baseline) is (x, y);
//  - "\n" (or "\r\n") starts another line at x, one line spacing further down (as MeasureText
//    counts lines);
//  - `font` and `color` (a plain colour) as given; nothing is wrapped; the bitmap's edges clip;
//  - the text does not show on the pixels of `covered`: they were painted after it.
// The box the text takes is what Platform::MeasureText reports for it in that font, so layout
// done with MeasureText matches what is drawn.
struct TextRun {
  int x = 0;
  int y = 0;
  std::string text;
  Font font;
  OleColor color = kBlack;
  Region covered;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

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
  // Row y as stored, left to right: 0xFFBBGGRR for an opaque pixel, 0 for a transparent one.
  std::span<const std::uint32_t> Row(int y) const {
    return {pixels_.data() + Index(0, y), static_cast<std::size_t>(width_)};
  }
  void Set(int x, int y, OleColor color) {
    pixels_[Index(x, y)] = (color & 0x00FFFFFFu) | kOpaque;
    if (!textRuns_.empty() || doubleSize_) [[unlikely]]
      Painted(Region::Rect(x, y, x + 1, y + 1));
  }
  void SetTransparent(int x, int y) {
    pixels_[Index(x, y)] = 0;
    if (!textRuns_.empty() || doubleSize_) [[unlikely]]
      Painted(Region::Rect(x, y, x + 1, y + 1));
  }

  // Drawing operations. Each clips to the bitmap, and each draws both end points (or corners) it
  // is given, in whichever order they come.
  // One pixel; nothing outside the bitmap.
  void SetPixel(int x, int y, OleColor color) {
    if (Contains(x, y)) Set(x, y, color);
  }
  // A line one pixel wide from (x1, y1) to (x2, y2).
  void DrawLine(int x1, int y1, int x2, int y2, OleColor color);
  // The filled rectangle with corners (x1, y1) and (x2, y2).
  void FillBox(int x1, int y1, int x2, int y2, OleColor color);
  // Every pixel transparent, no text.
  void Erase();

  // Draws `picture` unscaled with its top-left corner at (x, y); transparent pixels leave what is
  // below, parts outside this bitmap are clipped.
  void DrawPicture(const Bitmap& picture, int x, int y);

  // Records `run` as printed on top of the pixels drawn so far; what is drawn afterwards covers it.
  void PrintText(TextRun run);
  const std::vector<TextRun>& TextRuns() const { return textRuns_; }

  // The same picture drawn at twice the width and height, or null. A screen with more than one
  // device pixel per pixel shows it in this bitmap's place; everything else (sizes, shapes, the
  // pixels the program reads) is this bitmap's own. Its see-through pixels are this bitmap's
  // transparent or key-coloured pixels, each as a 2 x 2 block. Drawing on this bitmap drops it,
  // since it no longer shows the same picture.
  std::shared_ptr<const Bitmap> DoubleSize() const;
  void SetDoubleSize(std::shared_ptr<const Bitmap> drawing);
  // `decode` makes the double-size drawing when it is first asked for: most screens never need
  // it. A drawing of another size than twice this bitmap's would not line up and counts as none.
  void SetDoubleSize(std::function<Bitmap()> decode);

  friend bool operator==(const Bitmap&, const Bitmap&) = default;
  friend Bitmap DecodePicture(std::span<const unsigned char> bytes);

 private:
  static constexpr std::uint32_t kOpaque = 0xFF000000u;
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  // These pixels were painted: they cover the printed text, and the double-size drawing no longer
  // shows this bitmap.
  void Painted(const Region& painted);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<TextRun> textRuns_;
  // Shared by the copies of this bitmap, which show the same picture; decoded once.
  struct DoubleSizeSource {
    std::function<Bitmap()> decode;
    std::shared_ptr<const Bitmap> drawing;
  };
  std::shared_ptr<DoubleSizeSource> doubleSize_;
};

// Decodes a PNG (or any format stb_image reads). Alpha below 128 counts as transparent.
// An undecodable input gives an empty bitmap.
Bitmap DecodePicture(std::span<const unsigned char> bytes);

}  // namespace forms
