// Pins the direction of the key-colour mask (key pixels are cut away, all others stay), the
// pixels a window with an alpha channel clears instead, and where text is smoothed. On screens of
// other scales: device pixels of scaled regions tile, and text over the key colour never blends
// with it.
#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <vector>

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
  // Transparent and half-covered pixels count as they are once made opaque for the screen.
  QImage blended(5, 1, QImage::Format_ARGB32_Premultiplied);
  blended.setPixel(0, 0, 0);
  blended.setPixel(1, 0, qPremultiply(qRgba(0, 0, 255, 128)));
  blended.setPixel(2, 0, qPremultiply(qRgba(0, 0, 0, 128)));
  blended.setPixel(3, 0, qPremultiply(qRgba(10, 20, 30, 77)));
  blended.setPixel(4, 0, kKey.rgb());
  const QImage opaque = blended.convertToFormat(QImage::Format_RGB32);
  for (const QColor& key : {kKey, QColor(Qt::black), QColor(10, 20, 30)}) {
    EXPECT_EQ(VisibleRegion(blended, key), VisibleRegion(opaque, key)) << key.name().toStdString();
  }
}

// Rows of every length around the scan's blocks of pixels (4 and 64), with runs that start and
// end anywhere, rows repeated (bands) and translucent pixels: the region holds exactly the pixels
// that are not the key, pixel by pixel, and is banded as X11 asks of a shape.
TEST(QtKeyMaskTest, TheShapeHoldsExactlyThePixelsOtherThanTheKey) {
  std::mt19937 random(7);
  const QRgb inks[] = {kKey.rgb(),
                       kKey.rgb(),
                       kKey.rgb(),
                       qRgb(0, 0, 254),
                       qRgb(200, 10, 10),
                       qPremultiply(qRgba(0, 0, 255, 128)),
                       0};
  for (const int width : {1, 3, 4, 5, 63, 64, 65, 127, 129, 235}) {
    QImage image(width, 9, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < width; ++x) {
        // Rows 3 and 4 repeat row 2.
        const int from = y == 3 || y == 4 ? 2 : y;
        image.setPixel(x, y, from == y ? inks[random() % std::size(inks)] : image.pixel(x, from));
      }
    }
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    const QRegion shape = VisibleRegion(image, kKey);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(shape.contains(QPoint(x, y)), opaque.pixel(x, y) != kKey.rgb())
            << "width " << width << ", pixel " << x << "," << y;
      }
    }
    EXPECT_EQ(VisibleRegion(opaque, kKey), shape) << "width " << width;
    const QRegion rebuilt = QRegion() | shape;
    EXPECT_EQ(std::vector<QRect>(shape.begin(), shape.end()),
              std::vector<QRect>(rebuilt.begin(), rebuilt.end()))
        << "width " << width;
  }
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

// Shapes are made in device pixels: an image drawn at a ratio of 2 or 1.5 gives the region of its
// own pixels, never one counted in device-independent pixels.
TEST(QtKeyMaskTest, RegionsCountImagePixelsAtAnyRatio) {
  for (const qreal ratio : {1.5, 2.0}) {
    SCOPED_TRACE(ratio);
    QImage picture = Picture();
    picture.setDevicePixelRatio(ratio);
    // The middle row and the almost-key pixel, in the 4 x 3 image's own pixels.
    const QRegion shown = QRegion(0, 1, 4, 1) | QRegion(3, 2, 1, 1);
    EXPECT_TRUE(VisibleRegion(picture, kKey).xored(shown).isEmpty());
    QImage canvas = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ClearKeyPixels(canvas, kKey);
    EXPECT_TRUE(OpaqueRegion(canvas).xored(shown).isEmpty());
  }
}

// A canvas covers every device pixel of its window, also where the scale leaves a part of one,
// and starts fully transparent.
TEST(QtKeyMaskTest, ACanvasCoversEveryDevicePixel) {
  struct Case {
    QSize size;
    qreal ratio;
    QSize devicePixels;
  };
  const Case cases[] = {
      {{403, 252}, 1, {403, 252}},
      {{403, 252}, 2, {806, 504}},
      {{403, 251}, 1.5, {605, 377}},
      {{401, 101}, 1.25, {502, 127}},
  };
  for (const Case& c : cases) {
    const QImage canvas = NewCanvas(c.size, c.ratio);
    EXPECT_EQ(canvas.size(), c.devicePixels) << c.ratio;
    EXPECT_EQ(canvas.devicePixelRatio(), c.ratio);
    EXPECT_EQ(canvas.pixel(canvas.width() - 1, canvas.height() - 1), 0u);
    EXPECT_TRUE(OpaqueRegion(canvas).isEmpty());
  }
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

// Text that falls on no key pixel (a label on a picture) is the smoothed text, cut key or not.
TEST(QtKeyMaskTest, TextOverNoKeyPixelIsDrawnAsWithoutACut) {
  QFont font;
  font.setPixelSize(30);
  const auto drawn = [&font](const std::optional<QColor>& cutKey) {
    QImage canvas(120, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    DrawText(canvas, font, Qt::black, cutKey, [](QPainter& painter) {
      painter.drawText(QRect(0, 0, 120, 40), Qt::AlignCenter, QStringLiteral("WOWOW"));
    });
    return canvas;
  };
  const QImage cut = drawn(kKey);
  EXPECT_EQ(cut, drawn(std::nullopt));
  EXPECT_GT(CountStrokes(cut, 0, 120, Qt::white).blended, 20);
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
TEST(QtKeyMaskTest, TextOverACutKeyHasOnlyItsOwnColourAtEveryScale) {
  const QColor digits(0, 0, 192);
  for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    QImage image(QSize(260, 90) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(kKey);
    QFont font;
    font.setPointSize(42);
    font.setBold(true);
    DrawText(image, font, digits, kKey, [](QPainter& painter) {
      painter.drawText(QRect(0, 0, 260, 90), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("09:57"));
    });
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

// Text bounded to where it can fall (a label's place, away from the canvas's corner) is drawn
// exactly as text drawn without a bound: the stroke layer lines up with the canvas at every
// scale, also where the bound's edges fall between device pixels.
TEST(QtKeyMaskTest, TextBoundedToItsPlaceIsDrawnAsWithoutABound) {
  const QRect place(37, 21, 150, 50);
  for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    QImage unbounded(QSize(260, 90) * ratio, QImage::Format_ARGB32_Premultiplied);
    unbounded.setDevicePixelRatio(ratio);
    unbounded.fill(kKey);
    // White under part of the text: smoothed there, unblended over the key.
    QPainter(&unbounded).fillRect(QRect(90, 0, 40, 90), Qt::white);
    QImage bounded = unbounded.copy();
    QFont font;
    font.setPointSize(24);
    const auto draw = [&](QPainter& painter) {
      painter.drawText(place, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("12:34 讲"));
    };
    DrawText(unbounded, font, Qt::black, kKey, draw);
    DrawText(bounded, font, Qt::black, kKey, draw, place.adjusted(-3, -3, 3, 3));
    EXPECT_EQ(bounded, unbounded);
    EXPECT_NE(bounded.pixel(0, 0), QColor(Qt::black).rgb());
  }
}

}  // namespace
}  // namespace qtplatform
