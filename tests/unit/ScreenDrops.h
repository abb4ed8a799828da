// Windows let go partly or wholly off the screens: where each drop must leave a window, on one
// 1024 x 768 screen and on that screen with a taller 1280 x 1024 one to its right.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "forms/Form.h"
#include "forms/PixelRect.h"
#include "platform/sim/SimPlatform.h"

namespace screen_drops {

struct Drop {
  const char* what;
  int x, y;              // where the window's top-left corner was let go, in pixels
  int placedX, placedY;  // where it must end up
};

inline const forms::PixelRect kPrimary{0, 0, 1024, 768};
inline const forms::PixelRect kRightOfIt{1024, 0, 1024 + 1280, 1024};

// For a window of w x h pixels on the primary screen alone.
inline std::vector<Drop> OneScreen(int w, int h) {
  return {
      {"on the screen stays", 400, 300, 400, 300},
      {"off the left edge", -40, 300, 0, 300},
      {"off the top edge", 300, -25, 300, 0},
      {"off the right edge", 1000, 300, 1024 - w, 300},
      {"off the bottom edge", 300, 740, 300, 768 - h},
      {"two pixels left on at the bottom right corner", 1022, 766, 1024 - w, 768 - h},
      {"wholly beyond the top left corner", -500, -400, 0, 0},
  };
}

// For a window of w x h pixels on the primary screen and kRightOfIt.
inline std::vector<Drop> TwoScreens(int w, int h) {
  return {
      {"across the seam, mostly on the second", 1024 - w / 4, 300, 1024, 300},
      {"across the seam, mostly on the primary", 1024 - w + w / 4, 300, 1024 - w, 300},
      {"wholly on the second stays", 1500, 500, 1500, 500},
      {"off the second's right edge", 2304 - w / 2, 300, 2304 - w, 300},
      {"off the second's bottom edge", 1500, 1024 - h / 2, 1500, 1024 - h},
      {"below the primary, partly beside the second", 1024 - w / 2, 900, 1024, 900},
      // Where neither screen is: the primary's bottom edge is closer than the second's left edge.
      {"below the primary", 500, 900, 500, 768 - h},
  };
}

// Lets `form` go at each drop's place through `drag` (which starts a drag on it) and checks
// where the window ends up.
inline void ExpectDrops(sim::SimPlatform& sim, const forms::Form& form,
                        const std::vector<Drop>& drops, const std::function<void()>& drag) {
  for (const Drop& drop : drops) {
    SCOPED_TRACE(drop.what);
    sim.QueueDragTo(drop.x, drop.y);
    drag();
    EXPECT_EQ(form.Left(), drop.placedX * 15);
    EXPECT_EQ(form.Top(), drop.placedY * 15);
  }
}

}  // namespace screen_drops
