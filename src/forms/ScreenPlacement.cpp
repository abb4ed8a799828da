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

// The start of a span of `length` moved as little as possible into [low, high); a span longer
// than that starts at `low`.
int Fit(int start, int length, int low, int high) {
  return std::max(low, std::min(start, high - length));
}

}  // namespace

std::optional<std::size_t> NearestScreen(const PixelRect& window,
                                         std::span<const PixelRect> screens) {
  std::optional<std::size_t> mostOverlap;
  std::int64_t largestOverlap = 0;
  std::optional<std::size_t> closest;
  std::int64_t shortestGap = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const PixelRect& screen = screens[i];
    if (screen.Empty()) continue;
    const std::int64_t overlap = OverlapArea(window, screen);
    if (overlap > largestOverlap) {
      largestOverlap = overlap;
      mostOverlap = i;
    }
    const std::int64_t gap = SquaredGap(window, screen);
    if (!closest || gap < shortestGap) {
      shortestGap = gap;
      closest = i;
    }
  }
  return mostOverlap ? mostOverlap : closest;
}

PixelRect PlaceOnNearestScreen(const PixelRect& window, std::span<const PixelRect> screens) {
  const std::optional<std::size_t> nearest = NearestScreen(window, screens);
  if (!nearest) return window;
  const PixelRect& screen = screens[*nearest];
  const int left = Fit(window.left, window.Width(), screen.left, screen.right);
  const int top = Fit(window.top, window.Height(), screen.top, screen.bottom);
  return PixelRect{left, top, left + window.Width(), top + window.Height()};
}

}  // namespace forms
