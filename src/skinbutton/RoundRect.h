// The rounded-rectangle pixel test that the rounded painters and the rounded window shape share,
// so the painted body and the window outline coincide pixel for pixel.
//
// The test is asymmetric on purpose: the first row and column of the box (X = 0 or Y = 0) are
// always outside, while X = width - 1 and Y = height - 1 can be inside.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "forms/Region.h"

namespace skinbutton {

// Corner test: with a = radius² - dx², false when a < 0, else |y - radius| < round(√a).
bool IsInCircle(std::int32_t dx, std::int32_t y, std::int32_t radius);

namespace detail {

// The decisions of IsInRoundRect on box coordinates (X, Y relative to the box's top-left);
// `circle(dx, y)` answers the corner tests.
template <class Circle>
bool InRoundRect(std::int64_t X, std::int64_t Y, std::int64_t Wd, std::int64_t Hd, std::int64_t r,
                 const Circle& circle) {
  // Inner area.
  if (X > r && X + r < Wd && Y > r && Y + r < Hd) return true;
  // Top-left, top-right, bottom-left, bottom-right corners.
  if (X < r && Y <= r) return circle(X - r, Y);
  if (X + r > Wd && Y <= r) return circle(X - Wd + r, Y);
  if (X < r && Y + r >= Hd) return circle(X - r, Y - Hd + 2 * r);
  if (X + r > Wd && Y + r >= Hd) return circle(X - Wd + r, Y - Hd + 2 * r);
  // Edge bands.
  return 0 < X && X < Wd && 0 < Y && Y < Hd;
}

bool InCircle64(std::int64_t dx, std::int64_t y, std::int64_t radius);

}  // namespace detail

// Whether pixel (x, y) lies in the rounded rectangle at (left, top) of the given width, height and
// corner radius: the inner area, then the four corners (top-left, top-right, bottom-left,
// bottom-right; the first that applies decides), then the edge bands, all strict.
bool IsInRoundRect(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top,
                   std::int32_t width, std::int32_t height, std::int32_t radius);

// IsInRoundRect for one fixed rectangle, answering exactly as it does, with the corner chords
// worked out once instead of a square root per pixel.
class RoundRectHitTest {
 public:
  RoundRectHitTest(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                   std::int32_t radius);

  // The columns MiddleBegin() <= x <= MiddleEnd() lie clear of the corners (radius < X <
  // width - radius): in any one row they all answer RowInside(y). Empty for a negative radius.
  std::int64_t MiddleBegin() const { return radius_ >= 0 ? left_ + radius_ + 1 : INT32_MAX; }
  std::int64_t MiddleEnd() const { return radius_ >= 0 ? left_ + width_ - radius_ - 1 : INT32_MIN; }
  bool RowInside(std::int32_t y) const { return 0 < y - top_ && y - top_ < height_; }

  bool operator()(std::int32_t x, std::int32_t y) const {
    return detail::InRoundRect(
        x - left_, y - top_, width_, height_, radius_,
        [this](std::int64_t dx, std::int64_t yy) { return InCircle(dx, yy); });
  }

 private:
  bool InCircle(std::int64_t dx, std::int64_t y) const {
    if (chord_.empty()) return detail::InCircle64(dx, y, radius_);
    const auto d = static_cast<std::uint64_t>(std::llabs(dx));
    if (d >= chord_.size()) return false;
    return std::llabs(y - radius_) < chord_[d];
  }

  std::int64_t left_;
  std::int64_t top_;
  std::int64_t width_;
  std::int64_t height_;
  std::int64_t radius_;
  // round(√(radius² - d²)) for d = 0..|radius|; empty for radii too large to tabulate.
  std::vector<std::int64_t> chord_;
};

// Combines the rectangle with corners (x1, y1) and (x2, y2) (ordered first; the right and bottom
// edges excluded) into `region` by exclusive or.
void XorRectIntoRegion(forms::Region& region, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2);

// The rounded window shape for a control whose last column and row are `width` and `height`: the
// rectangle (0, 0)-(width, height) with the outside pixels of each row's left half and their
// mirrors at width - x cut away by exclusive-or, one row behind the scan. It holds exactly the
// pixels 0 <= x < width, 0 <= y < height that pass IsInRoundRect(x, y, 0, 0, width, height,
// radius) whenever width >= 2 * radius.
forms::Region RoundRegion(std::int32_t width, std::int32_t height, std::int32_t radius);

}  // namespace skinbutton
