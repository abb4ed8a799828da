// Pins the direction of the key-colour mask: key pixels are cut away, all others stay. On screens
// of other scales: device pixels of scaled regions tile, and text over the key colour never
// blends with it.
#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <set>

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

// At any scale each device pixel belongs to exactly one pixel: scaled one by one, the pixels of a
// row neither overlap nor leave a gap, and together they are the row scaled at once.
TEST(QtKeyMaskTest, ScaledPixelsTileTheScaledRegion) {
  for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    QRegion together;
    for (int x = 0; x < 10; ++x) {
      const QRegion pixel = ToDevicePixels(QRegion(x, 3, 1, 1), ratio);
      EXPECT_FALSE(pixel.isEmpty()) << "pixel " << x;
      EXPECT_FALSE(pixel.intersects(together)) << "pixel " << x;
      together |= pixel;
    }
    EXPECT_EQ(together, ToDevicePixels(QRegion(0, 3, 10, 1), ratio));
  }
  // At a whole ratio each pixel is a block of ratio x ratio device pixels.
  EXPECT_EQ(ToDevicePixels(QRegion(3, 1, 2, 1) | QRegion(0, 4, 1, 1), 2),
            QRegion(6, 2, 4, 2) | QRegion(0, 8, 2, 2));
}

// Large digits on the key colour at several scales: every device pixel is either the key or the
// digits' own colour. (Qt smooths such glyphs on scaled screens even in a font without
// antialiasing.)
TEST(QtKeyMaskTest, TextDrawnUnblendedHasOnlyItsOwnColourOverTheKey) {
  const QColor digits(0, 0, 192);
  for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    QImage image(QSize(260, 90) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kKey);
    {
      QPainter painter(&image);
      QFont font;
      font.setPointSize(42);
      font.setBold(true);
      font.setStyleStrategy(QFont::NoAntialias);
      painter.setFont(font);
      painter.setPen(digits);
      painter.setRenderHint(QPainter::TextAntialiasing, false);
      const QRect box(0, 0, 260, 90);
      DrawTextUnblended(painter, box, [&](QPainter& layer) {
        layer.drawText(box, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("09:57"));
      });
    }
    std::set<QRgb> colours;
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        colours.insert(image.pixel(x, y));
        drawn += image.pixel(x, y) == digits.rgb();
      }
    }
    EXPECT_EQ(colours, (std::set<QRgb>{kKey.rgb(), digits.rgb()}));
    EXPECT_GT(drawn, 1000 * ratio * ratio);
  }
}

}  // namespace
}  // namespace qtplatform
