// Pins the direction of the key-colour mask: key pixels are cut away, all others stay.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/qt/QtKeyMask.h"

namespace qtplatform {
namespace {

const QColor kKey(0, 0, 255);

// A 4 x 3 picture, key blue everywhere except a dark blue stroke across the middle row and one
// almost-key pixel at the bottom right.
QImage Picture() {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(kKey);
  for (int x = 0; x < 4; ++x) image.setPixelColor(x, 1, QColor(0, 0, 192));
  image.setPixelColor(3, 2, QColor(0, 0, 254));
  return image;
}

TEST(QtKeyMaskTest, KeyPixelsAreCutAndAllOthersKept) {
  const QRegion visible = VisibleRegion(Picture(), kKey);
  // Top row cut, middle row kept, bottom row cut except the almost-key pixel.
  const char* expected[] = {"....", "####", "...#"};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(visible.contains(QPoint(x, y)), expected[y][x] == '#') << "pixel " << x << "," << y;
    }
  }
}

TEST(QtKeyMaskTest, ImageFormatsWithAlphaGiveTheSameShape) {
  const QImage argb = Picture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(VisibleRegion(argb, kKey), VisibleRegion(Picture(), kKey));
}

TEST(QtKeyMaskTest, NothingVisibleGivesAMaskOutsideTheWindow) {
  QImage allKey(5, 5, QImage::Format_RGB32);
  allKey.fill(kKey);
  const QRegion visible = VisibleRegion(allKey, kKey);
  EXPECT_TRUE(visible.isEmpty());
  // An empty mask would mean "no mask"; the stand-in is not empty and misses every window pixel.
  const QRegion mask = WindowMask(visible);
  EXPECT_FALSE(mask.isEmpty());
  EXPECT_FALSE(mask.intersects(QRect(0, 0, 5, 5)));
}

TEST(QtKeyMaskTest, AVisibleRegionIsUsedAsItIs) {
  const QRegion visible(1, 1, 2, 2);
  EXPECT_EQ(WindowMask(visible), visible);
}

}  // namespace
}  // namespace qtplatform
