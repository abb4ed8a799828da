#include "forms/ScreenPlacement.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace forms {
namespace {

std::int64_t OverlapArea(const PixelRect& a, const PixelRect& b) {
  const std::int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const std::int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// The square of the straight-line gap between the closest points of two rectangles.
std::int64_t SquaredGap(const PixelRect& a, const PixelRect& b) {
  const std::int64_t dx = std::max({0, b.left - a.right, a.left - b.right});
  const std::int64_t dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
  return dx * dx + dy * dy;
}

std::optional<PixelRect> NearestScreen(const PixelRect& window,
                                       std::span<const PixelRect> screens) {
  std::optional<PixelRect> mostOverlap;
  std::int64_t largestOverlap = 0;
  std::optional<PixelRect> closest;
  std::int64_t shortestGap = 0;
  for (const PixelRect& screen : screens) {
    if (screen.Empty()) continue;
    const std::int64_t overlap = OverlapArea(window, screen);
    if (overlap > largestOverlap) {
      largestOverlap = overlap;
      mostOverlap = screen;
    }
    const std::int64_t gap = SquaredGap(window, screen);
    if (!closest || gap < shortestGap) {
      shortestGap = gap;
      closest = screen;
    }
  }
  return mostOverlap ? mostOverlap : closest;
}

// The start of a span of `length` moved as little as possible into [low, high); a span longer
// than that starts at `low`.
int Fit(int start, int length, int low, int high) {
  return std::max(low, std::min(start, high - length));
}

}  // namespace

PixelRect PlaceOnNearestScreen(const PixelRect& window, std::span<const PixelRect> screens) {
  const std::optional<PixelRect> screen = NearestScreen(window, screens);
  if (!screen) return window;
  const int left = Fit(window.left, window.Width(), screen->left, screen->right);
  const int top = Fit(window.top, window.Height(), screen->top, screen->bottom);
  return PixelRect{left, top, left + window.Width(), top + window.Height()};
}

}  // namespace forms
