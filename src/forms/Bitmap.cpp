#include "forms/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace forms {

Bitmap::Bitmap(int width, int height, OleColor fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * height_, (fill & 0x00FFFFFFu) | kOpaque) {}

void Bitmap::DrawLine(int x1, int y1, int x2, int y2, OleColor color) {
  if (x1 == x2 || y1 == y2) {
    FillBox(x1, y1, x2, y2, color);
    return;
  }
  // Bresenham, stepping from (x1, y1) to (x2, y2) inclusive. 64-bit error terms keep far-apart
  // end points from overflowing.
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x2) - x1);
  const std::int64_t dy = -std::llabs(static_cast<std::int64_t>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  std::int64_t error = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    SetPixel(x, y, color);
    if (x == x2 && y == y2) break;
    const std::int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void Bitmap::FillBox(int x1, int y1, int x2, int y2, OleColor color) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), width_ - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), height_ - 1);
  if (left > right || top > bottom) return;
  const std::uint32_t value = (color & 0x00FFFFFFu) | kOpaque;
  for (int y = top; y <= bottom; ++y) {
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(Index(left, y)),
              pixels_.begin() + static_cast<std::ptrdiff_t>(Index(right, y)) + 1, value);
  }
  if (!textRuns_.empty() || doubleSize_) Painted(Region::Rect(left, top, right + 1, bottom + 1));
}

void Bitmap::Erase() {
  std::fill(pixels_.begin(), pixels_.end(), 0u);
  textRuns_.clear();
  doubleSize_.reset();
}

void Bitmap::DrawPicture(const Bitmap& picture, int x, int y) {
  Region::Builder painted;
  for (int py = 0; py < picture.Height(); ++py) {
    for (int px = 0; px < picture.Width(); ++px) {
      if (Contains(x + px, y + py) && picture.IsOpaque(px, py)) {
        pixels_[Index(x + px, y + py)] = picture.At(px, py) | kOpaque;
        painted.AddSpan(y + py, x + px, x + px + 1);
      }
    }
  }
  if (!textRuns_.empty() || doubleSize_) Painted(painted.Finish());
}

void Bitmap::PrintText(TextRun run) {
  textRuns_.push_back(std::move(run));
  doubleSize_.reset();
}

std::shared_ptr<const Bitmap> Bitmap::DoubleSize() const {
  if (!doubleSize_) return nullptr;
  DoubleSizeSource& source = *doubleSize_;
  if (source.decode) {
    Bitmap drawing = source.decode();
    source.decode = nullptr;
    if (drawing.Width() == 2 * width_ && drawing.Height() == 2 * height_) {
      source.drawing = std::make_shared<const Bitmap>(std::move(drawing));
    }
  }
  return source.drawing;
}

void Bitmap::SetDoubleSize(std::shared_ptr<const Bitmap> drawing) {
  doubleSize_ = drawing
                    ? std::make_shared<DoubleSizeSource>(DoubleSizeSource{{}, std::move(drawing)})
                    : nullptr;
}

void Bitmap::SetDoubleSize(std::function<Bitmap()> decode) {
  doubleSize_ = std::make_shared<DoubleSizeSource>(DoubleSizeSource{std::move(decode), {}});
}

void Bitmap::Painted(const Region& painted) {
  doubleSize_.reset();
  for (TextRun& run : textRuns_) run.covered |= painted;
}

Bitmap DecodePicture(std::span<const unsigned char> bytes) {
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                              &height, &channels, 4);
  if (data == nullptr) return {};
  Bitmap bitmap(width, height);
  const unsigned char* p = data;
  for (std::uint32_t& pixel : bitmap.pixels_) {
    pixel = p[3] < 128 ? 0 : Rgb(p[0], p[1], p[2]) | Bitmap::kOpaque;
    p += 4;
  }
  stbi_image_free(data);
  return bitmap;
}

}  // namespace forms
