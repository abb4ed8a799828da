// Pins the direction of the key-colour mask (key pixels are cut away, all others stay), the
// pixels a window with an alpha channel clears instead, and where text is smoothed.
#include <gtest/gtest.h>

#include <QPainter>
#include <optional>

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

TEST(QtKeyMaskTest, WithAnAlphaChannelKeyPixelsClearAndTheRestIsTheShape) {
  QImage canvas = Picture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ClearKeyPixels(canvas, kKey);
  EXPECT_EQ(canvas.pixel(0, 0), 0u);
  EXPECT_EQ(canvas.pixelColor(3, 2), QColor(0, 0, 254));
  // The input shape: the same pixels a mask would keep.
  EXPECT_EQ(OpaqueRegion(canvas), VisibleRegion(Picture(), kKey));
}

// A 120 x 40 canvas, key blue on the left half and white on the right, with black text drawn
// across both halves.
QImage TextAcrossKeyAndWhite(const std::optional<QColor>& cutKey) {
  QImage canvas(120, 40, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  QPainter(&canvas).fillRect(0, 0, 60, 40, kKey);
  QFont font;
  font.setPixelSize(30);
  font.setBold(true);
  DrawText(canvas, font, Qt::black, cutKey, [](QPainter& painter) {
    painter.drawText(QRect(0, 0, 120, 40), Qt::AlignCenter, QStringLiteral("WOWOW"));
  });
  return canvas;
}

struct Strokes {
  int solid = 0;    // pixels of exactly the text colour
  int blended = 0;  // pixels neither the text colour nor the background: smoothed edges
};
Strokes CountStrokes(const QImage& image, int left, int right, const QColor& background) {
  Strokes strokes;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = left; x < right; ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel == QColor(Qt::black).rgb()) {
        ++strokes.solid;
      } else if (pixel != background.rgb()) {
        ++strokes.blended;
      }
    }
  }
  return strokes;
}

TEST(QtKeyMaskTest, TextIsSmoothedExceptOverKeyPixelsThatAMaskCuts) {
  struct Case {
    const char* name;
    std::optional<QColor> cutKey;
    bool blendsOverKey;
  };
  const Case cases[] = {
      // A window mask cuts the key pixels: a blend of key and text would stay as a blue fringe.
      {"mask", kKey, false},
      // An alpha channel (or no key colour): smoothed everywhere.
      {"no mask", std::nullopt, true},
  };
  for (const Case& c : cases) {
    const QImage canvas = TextAcrossKeyAndWhite(c.cutKey);
    const Strokes overKey = CountStrokes(canvas, 0, 60, kKey);
    const Strokes overWhite = CountStrokes(canvas, 60, 120, Qt::white);
    EXPECT_GT(overKey.solid, 20) << c.name;
    EXPECT_EQ(overKey.blended > 0, c.blendsOverKey) << c.name << ": " << overKey.blended;
    EXPECT_GT(overWhite.blended, 20) << c.name;
  }
}

}  // namespace
}  // namespace qtplatform
