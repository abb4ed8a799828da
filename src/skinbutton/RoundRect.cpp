#include "skinbutton/RoundRect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "skinbutton/PaintMath.h"

namespace skinbutton {
namespace {

// Radii up to this size get a chord table; larger ones (never met on a screen) compute each root.
constexpr std::int64_t kMaxTabulatedRadius = 1 << 16;

std::int64_t Chord(std::int64_t dx, std::int64_t radius) {
  const std::int64_t a = radius * radius - dx * dx;
  if (a < 0) return -1;
  return RoundHalfEven(std::sqrt(static_cast<double>(a)));
}

}  // namespace

bool detail::InCircle64(std::int64_t dx, std::int64_t y, std::int64_t radius) {
  // Beyond the radius the chord is undefined and the test fails; |dx| is bounded first so the
  // squares cannot overflow.
  if (std::llabs(dx) > std::llabs(radius)) return false;
  return std::llabs(y - radius) < Chord(dx, radius);
}

bool IsInCircle(std::int32_t dx, std::int32_t y, std::int32_t radius) {
  return detail::InCircle64(dx, y, radius);
}

bool IsInRoundRect(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top,
                   std::int32_t width, std::int32_t height, std::int32_t radius) {
  const std::int64_t r = radius;
  return detail::InRoundRect(
      std::int64_t{x} - left, std::int64_t{y} - top, width, height, r,
      [r](std::int64_t dx, std::int64_t yy) { return detail::InCircle64(dx, yy, r); });
}

RoundRectHitTest::RoundRectHitTest(std::int32_t left, std::int32_t top, std::int32_t width,
                                   std::int32_t height, std::int32_t radius)
    : left_(left), top_(top), width_(width), height_(height), radius_(radius) {
  const std::int64_t extent = std::llabs(radius_);
  if (extent > kMaxTabulatedRadius) return;
  chord_.resize(static_cast<std::size_t>(extent) + 1);
  for (std::int64_t d = 0; d <= extent; ++d)
    chord_[static_cast<std::size_t>(d)] = Chord(d, radius_);
}

void XorRectIntoRegion(forms::Region& region, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2) {
  const forms::Region rect =
      forms::Region::Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  region ^= rect;
}

forms::Region RoundRegion(std::int32_t width, std::int32_t height, std::int32_t radius) {
  // A control without pixels (last column or row -1) has nothing to shape; the bookkeeping below
  // would leave stray pixels of column 0 behind for it.
  if (width < 0 || height < 0) return {};
  forms::Region region = forms::Region::Rect(0, 0, width, height);
  const RoundRectHitTest inside(0, 0, width, height, radius);
  // Run bookkeeping: the last outside column seen and its row.
  std::int32_t c = 0;
  std::int32_t q = 0;
  for (std::int32_t k = 0; k <= height; ++k) {
    for (std::int32_t i = 0; i <= width / 2; ++i) {
      if (inside(i, k)) continue;
      // Column 0 is outside in every row, so the first pixel of a row flushes the previous
      // row's run: first its mirror on the right, then the run itself on the left.
      if (k != q) {
        XorRectIntoRegion(region, width - c, q, width - i, k);
        if (2 * std::int64_t{c} != width) ++c;
        XorRectIntoRegion(region, i, k, c, q);
      }
      c = i;
      q = k;
    }
  }
  return region;
}

}  // namespace skinbutton
