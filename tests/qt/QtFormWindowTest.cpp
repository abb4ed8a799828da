// How a form's window draws label text on the Qt backend without a compositor (the offscreen
// platform has none): smoothed over the form's own pixels, unsmoothed over the see-through key
// colour that the window mask cuts away.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "forms/Bitmap.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtWindow.h"

namespace qtplatform {
namespace {

// Counts the pixels of columns [left, right) that are neither exactly the text's black nor
// exactly the background below it: the smoothed edges of the strokes.
int BlendedPixels(const QImage& image, int left, int right, const QColor& background) {
  int blended = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = left; x < right; ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel != QColor(Qt::black).rgb() && pixel != background.rgb()) ++blended;
    }
  }
  return blended;
}

TEST(QtFormWindowTest, LabelTextIsUnsmoothedOnlyOverTheCutKeyColour) {
  QtPlatform platform;
  forms::PlatformInstall install(platform);
  // A 120 x 40 form: see-through key colour on the left half, a white picture on the right half,
  // and black text across both.
  forms::Form form("form");
  form.SetBorderStyle(forms::BorderStyle::None);
  form.Move(0, 0, 120 * 15, 40 * 15);
  form.MakeKeyTransparent();
  auto picture = std::make_shared<forms::Bitmap>(120, 40, forms::kWhite);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) picture->SetTransparent(x, y);
  }
  form.SetPicture(picture);
  forms::Label label(form, "label");
  label.Move(0, 0, 120 * 15, 40 * 15);
  label.SetBackTransparent(true);
  label.SetAlignment(forms::Alignment::Center);
  label.SetFont(forms::SongTi(22, true));
  label.SetCaption("WOWOW");

  FormWindow window(form);
  window.SyncFromForm();
  // In device pixels, on a screen of any scale.
  const QImage shown = window.grab().toImage();
  ASSERT_EQ(shown.deviceIndependentSize(), QSizeF(120, 40));
  const int middle = shown.width() / 2;
  EXPECT_EQ(BlendedPixels(shown, 0, middle, QColor(0, 0, 255)), 0);
  EXPECT_GT(BlendedPixels(shown, middle, shown.width(), Qt::white), 20);
}

}  // namespace
}  // namespace qtplatform
