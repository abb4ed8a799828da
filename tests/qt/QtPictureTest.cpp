// Which drawing of a picture a screen of each scale shows, and that it is never smoothed.
#include <gtest/gtest.h>

#include <QPainter>
#include <memory>
#include <set>

#include "forms/Bitmap.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtPicture.h"

namespace qtplatform {
namespace {

// A 2 x 1 picture, red and green, and its drawing at twice the size in eight other colours.
std::shared_ptr<forms::Bitmap> Picture(bool withDoubleSize) {
  auto picture = std::make_shared<forms::Bitmap>(2, 1);
  picture->Set(0, 0, forms::Rgb(255, 0, 0));
  picture->Set(1, 0, forms::Rgb(0, 255, 0));
  if (withDoubleSize) {
    auto doubled = std::make_shared<forms::Bitmap>(4, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) doubled->Set(x, y, forms::Rgb(10 + 40 * x, 20 + 100 * y, 200));
    }
    picture->SetDoubleSize(doubled);
  }
  return picture;
}

// What a screen of `ratio` device pixels per pixel shows of `picture` drawn at the top-left.
QImage Shown(const std::shared_ptr<forms::Bitmap>& picture, qreal ratio) {
  ScreenPicture shown;
  shown.Set(picture);
  QImage image(QSize(2, 1) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Smoothing is on for the window's other drawing; the picture must not take it.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  shown.Draw(painter, QPoint(0, 0));
  return image;
}

forms::OleColor At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return forms::Rgb(qRed(p), qGreen(p), qBlue(p));
}

TEST(ScreenPictureTest, APictureConvertsPixelForPixelWithItsTransparentPixels) {
  forms::Bitmap picture(3, 2);
  picture.Set(0, 0, forms::Rgb(1, 2, 3));
  picture.Set(1, 0, forms::Rgb(250, 128, 7));
  picture.SetTransparent(2, 0);
  picture.SetTransparent(0, 1);
  const QImage image = ToQImage(picture);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixel(0, 0), qRgba(1, 2, 3, 255));
  EXPECT_EQ(image.pixel(1, 0), qRgba(250, 128, 7, 255));
  EXPECT_EQ(image.pixel(2, 0), 0u);
  EXPECT_EQ(image.pixel(0, 1), 0u);
  EXPECT_EQ(image.pixel(1, 1), qRgba(0, 0, 0, 255));
}

TEST(ScreenPictureTest, ScaleOneShowsThePictureItself) {
  const QImage shown = Shown(Picture(true), 1);
  EXPECT_EQ(At(shown, 0, 0), forms::Rgb(255, 0, 0));
  EXPECT_EQ(At(shown, 1, 0), forms::Rgb(0, 255, 0));
}

TEST(ScreenPictureTest, ScaleTwoShowsTheDrawingAtTwiceTheSizePixelForPixel) {
  const std::shared_ptr<forms::Bitmap> picture = Picture(true);
  const QImage shown = Shown(picture, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(shown, x, y), picture->DoubleSize()->At(x, y));
  }
}

TEST(ScreenPictureTest, WithoutADrawingAtTwiceTheSizeEachPixelBecomesAWholeBlock) {
  const std::shared_ptr<forms::Bitmap> picture = Picture(false);
  const QImage shown = Shown(picture, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(shown, x, y), picture->At(x / 2, 0));
  }
}

// A transparent pixel leaves what lies below; the others show their own colour, red and blue in
// their places.
TEST(ScreenPictureTest, TransparentPixelsLeaveWhatIsBelowAtEachScale) {
  auto picture = std::make_shared<forms::Bitmap>(2, 1);
  picture->SetTransparent(0, 0);
  picture->Set(1, 0, forms::Rgb(200, 100, 30));
  auto doubled = std::make_shared<forms::Bitmap>(4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      if (x < 2) {
        doubled->SetTransparent(x, y);
      } else {
        doubled->Set(x, y, forms::Rgb(30, 100, 200));
      }
    }
  }
  picture->SetDoubleSize(doubled);
  const QImage single = Shown(picture, 1);
  EXPECT_EQ(At(single, 0, 0), forms::kWhite);
  EXPECT_EQ(At(single, 1, 0), forms::Rgb(200, 100, 30));
  const QImage twice = Shown(picture, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(At(twice, x, y), x < 2 ? forms::kWhite : forms::Rgb(30, 100, 200)) << x << "," << y;
    }
  }
}

// Scales the drawings were not made for take whole pixels of the nearest drawing, never blends.
TEST(ScreenPictureTest, OtherScalesShowOnlyTheDrawingsOwnColours) {
  for (const qreal ratio : {1.5, 3.0}) {
    SCOPED_TRACE(ratio);
    const std::shared_ptr<forms::Bitmap> picture = Picture(true);
    std::set<forms::OleColor> own;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) own.insert(picture->DoubleSize()->At(x, y));
    }
    const QImage shown = Shown(picture, ratio);
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        EXPECT_TRUE(own.count(At(shown, x, y))) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace qtplatform
