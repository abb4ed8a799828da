// Where a window belongs when the user lets go of it: wholly on one of the desktop's screens.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "forms/PixelRect.h"

namespace forms {

// The index of the screen nearest to `window`, as PlaceOnNearestScreen judges it; nullopt when no
// screen has any area.
std::optional<std::size_t> NearestScreen(const PixelRect& window,
                                         std::span<const PixelRect> screens);

// `window` moved as little as possible so that all of it lies on the screen nearest to it.
//
// The nearest screen is the one that holds the largest part of the window: where most of it was
// dropped is where the user meant it to be. A window that no screen holds any of goes to the
// screen with the shortest gap to it (the straight line between their closest points), the one
// it has the least way to travel to. On a tie the earlier screen in `screens` wins, so the
// primary screen should come first.
//
// A window wider or taller than its screen keeps its left or top edge on the screen, where a
// window begins. Empty screens count for nothing; without any, the window stays where it is.
PixelRect PlaceOnNearestScreen(const PixelRect& window, std::span<const PixelRect> screens);

}  // namespace forms
