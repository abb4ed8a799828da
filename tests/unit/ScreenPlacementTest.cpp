#include <gtest/gtest.h>

#include <vector>

#include "forms/ScreenPlacement.h"

namespace {

using forms::PixelRect;
using forms::PlaceOnNearestScreen;

PixelRect At(int left, int top, int width, int height) {
  return PixelRect{left, top, left + width, top + height};
}

struct Case {
  const char* what;
  PixelRect window;
  PixelRect placed;
};

void ExpectPlacements(const std::vector<PixelRect>& screens, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelRect placed = PlaceOnNearestScreen(c.window, screens);
    EXPECT_EQ(placed, c.placed) << "placed at " << placed.left << "," << placed.top;
  }
}

TEST(ScreenPlacementTest, OneScreenTakesBackWhatLiesOffIt) {
  // Digits of 170 x 60 pixels on a 1024 x 768 screen.
  ExpectPlacements(
      {At(0, 0, 1024, 768)},
      {
          {"wholly on the screen stays", At(500, 300, 170, 60), At(500, 300, 170, 60)},
          {"touching the corner stays", At(854, 708, 170, 60), At(854, 708, 170, 60)},
          {"off the right edge", At(1000, 300, 170, 60), At(854, 300, 170, 60)},
          {"off the left edge", At(-50, 300, 170, 60), At(0, 300, 170, 60)},
          {"off the top edge", At(500, -59, 170, 60), At(500, 0, 170, 60)},
          {"off the bottom edge", At(500, 740, 170, 60), At(500, 708, 170, 60)},
          {"two columns left on at the corner", At(1022, 732, 170, 60), At(854, 708, 170, 60)},
          {"off the top left corner", At(-160, -50, 170, 60), At(0, 0, 170, 60)},
          {"wholly beyond a corner", At(1300, 900, 170, 60), At(854, 708, 170, 60)},
          {"wholly above the screen", At(300, -500, 170, 60), At(300, 0, 170, 60)},
          // Too big for the screen: the left and top edges go on it.
          {"larger than the screen", At(-100, 50, 1200, 900), At(0, 0, 1200, 900)},
          {"wider than the screen, off the bottom", At(40, 740, 1100, 60), At(0, 708, 1100, 60)},
      });
}

TEST(ScreenPlacementTest, TheScreenHoldingMostOfTheWindowOrElseTheClosestTakesIt) {
  // A 1920 x 1080 primary screen, and a shorter 1280 x 1024 one to its right.
  ExpectPlacements(
      {At(0, 0, 1920, 1080), At(1920, 0, 1280, 1024)},
      {
          {"across the seam, mostly on the second", At(1870, 100, 200, 60), At(1920, 100, 200, 60)},
          {"across the seam, mostly on the primary", At(1800, 100, 200, 60),
           At(1720, 100, 200, 60)},
          {"half and half: the primary, listed first", At(1820, 100, 200, 60),
           At(1720, 100, 200, 60)},
          {"on the second, off its bottom edge", At(2500, 1000, 200, 60), At(2500, 964, 200, 60)},
          {"off the second's right edge", At(3100, 500, 200, 60), At(3000, 500, 200, 60)},
          // Below the shorter screen, where neither screen is: the closer of the two takes it.
          {"below the second, close to it", At(2500, 1030, 200, 60), At(2500, 964, 200, 60)},
          {"below the second, closer to the primary's edge", At(1925, 1060, 200, 60),
           At(1720, 1020, 200, 60)},
          {"beyond the primary's bottom left corner", At(-300, 1200, 200, 60),
           At(0, 1020, 200, 60)},
      });
}

TEST(ScreenPlacementTest, ScreensApartOrLeftOfThePrimary) {
  // A second screen left of the primary (negative coordinates), and a third apart from it with a
  // 100-pixel gap.
  ExpectPlacements(
      {At(0, 0, 1024, 768), At(-1280, 0, 1280, 1024), At(1124, 0, 800, 600)},
      {
          {"mostly on the left screen", At(-150, 100, 200, 60), At(-200, 100, 200, 60)},
          {"off the left screen's left edge", At(-1300, 900, 200, 60), At(-1280, 900, 200, 60)},
          {"in the gap, nearer the primary", At(1034, 100, 60, 60), At(964, 100, 60, 60)},
          {"in the gap, nearer the third", At(1054, 100, 60, 60), At(1124, 100, 60, 60)},
      });
}

TEST(ScreenPlacementTest, WithoutScreensTheWindowStays) {
  ExpectPlacements({}, {{"no screens", At(5000, -40, 170, 60), At(5000, -40, 170, 60)}});
  ExpectPlacements({At(0, 0, 0, 0), At(100, 100, -5, 10)},
                   {{"only empty screens", At(5000, -40, 170, 60), At(5000, -40, 170, 60)}});
  // An empty screen never takes the window, however close it is.
  ExpectPlacements({At(2000, 2000, 0, 0), At(0, 0, 1024, 768)},
                   {{"an empty screen beside it", At(1990, 1990, 170, 60), At(854, 708, 170, 60)}});
}

}  // namespace
