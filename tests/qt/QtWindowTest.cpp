// The program's windows on screens of other scales than 1: what they show there and the shape
// that cuts them agree device pixel for device pixel with what they are at scale 1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <set>

#include "app/Program.h"
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtKeyMask.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtWindow.h"
#include "popup/ReminderPopup.h"
#include "setup/SetupWindow.h"
#include "timer/CountdownWindow.h"

namespace qtplatform {
namespace {

const QColor kKey(0, 0, 255);

class QtWindowTest : public ::testing::Test {
 protected:
  ~QtWindowTest() override {
    program_.reset();
    forms::CollectUnloadedForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static FormWindow& WindowOf(const forms::Form& form) {
    FormWindow* window = static_cast<QtWindowPeer*>(form.Peer())->Window();
    EXPECT_NE(window, nullptr);
    return *window;
  }

  QtPlatform platform_;
  forms::PlatformInstall install_{platform_};
  std::optional<app::Program> program_{std::in_place};
};

// Where two regions differ: an empty rectangle when they hold the same pixels. (QRegion's ==
// also compares how the pixels are split into rectangles.)
QRect Differences(const QRegion& a, const QRegion& b) {
  return a.xored(b).boundingRect();
}

// What the window shows at `ratio` without its key-coloured pixels, in device pixels.
QRegion KeyShape(FormWindow& window, qreal ratio) {
  return VisibleRegion(RenderedContent(window, ratio), kKey);
}

TEST_F(QtWindowTest, TheSetupWindowsShapeAtEachScaleIsItsShapeAtScaleOneScaled) {
  setup::SetupWindow& form = program_->Setup();
  FormWindow& window = WindowOf(form);
  const QRegion one = KeyShape(window, 1);
  // The see-through corners and strip of the picture, and its body.
  EXPECT_FALSE(one.contains(QPoint(0, 0)));
  EXPECT_FALSE(one.contains(QPoint(401, 100)));
  EXPECT_FALSE(one.contains(QPoint(200, 251)));
  EXPECT_TRUE(one.contains(QPoint(200, 60)));
  for (const qreal ratio : {1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    EXPECT_EQ(Differences(KeyShape(window, ratio), ToDevicePixels(one, ratio)), QRect());
  }
}

TEST_F(QtWindowTest, DigitsAtEachScaleShowOnlyTheirOwnColourOverTheKey) {
  program_->Timers().SetLengthToCount(timer::TalkLength{.seconds = 600, .untilClock = false});
  timer::CountdownWindow& form = program_->Timers().Countdown();
  FormWindow& window = WindowOf(form);
  const QRgb digits = ToQColor(forms::DrawnColor(form.digits.ForeColor())).rgb();
  int drawnAtOne = 0;
  for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    const QImage content = RenderedContent(window, ratio);
    std::set<QRgb> colours;
    int drawn = 0;
    for (int y = 0; y < content.height(); ++y) {
      for (int x = 0; x < content.width(); ++x) {
        const QRgb pixel = content.pixel(x, y) | 0xFF000000u;
        colours.insert(pixel);
        drawn += pixel == digits;
      }
    }
    EXPECT_EQ(colours, (std::set<QRgb>{kKey.rgb(), digits}));
    // The digits keep their size in pixels, finer: none is cut or left out at the larger scale.
    if (ratio == 1) drawnAtOne = drawn;
    EXPECT_NEAR(drawn, drawnAtOne * ratio * ratio, drawnAtOne * ratio * ratio / 10);
  }
}

// 宋体 and its stand-ins have no bold face: Qt's font engine emboldens them, but left that out at
// 64 pixels and more, and big digits came out thin.
TEST_F(QtWindowTest, DigitsAreAsBoldAtFourHundredPointsAsAtFortyTwo) {
  program_->Timers().SetLengthToCount(timer::TalkLength{.seconds = 600, .untilClock = false});
  timer::CountdownWindow& form = program_->Timers().Countdown();
  FormWindow& window = WindowOf(form);
  const QRgb digits = ToQColor(forms::DrawnColor(form.digits.ForeColor())).rgb();
  // The share of the digits' box that their strokes cover: the same text at any size covers the
  // same share, in the same weight.
  const auto inkShare = [&](const forms::Font& font) {
    form.digits.SetFont(font);
    form.Move(0, 0, form.digits.Width(), form.digits.Height());
    const QImage content = RenderedContent(window, 1);
    int drawn = 0;
    for (int y = 0; y < content.height(); ++y) {
      for (int x = 0; x < content.width(); ++x) {
        drawn += (content.pixel(x, y) | 0xFF000000u) == digits;
      }
    }
    return static_cast<double>(drawn) / (content.width() * content.height());
  };
  const double at42 = inkShare(timer::DigitFont(42));
  forms::Font regular = timer::DigitFont(42);
  regular.bold = false;
  // Bold covers about half again as much as the regular weight.
  ASSERT_GT(at42, inkShare(regular) * 1.3);
  for (const int points : {64, 100, 400}) {
    SCOPED_TRACE(points);
    EXPECT_NEAR(inkShare(timer::DigitFont(points)), at42, at42 / 10);
  }
}

// The reminder's shape is made from its 1x picture; at each scale it must cut exactly the key
// colour of the picture the screen shows.
TEST_F(QtWindowTest, TheRemindersShapeFitsItsSignboardAtEachScale) {
  popup::ReminderPopup& form = program_->Reminder().Popup();
  FormWindow& window = WindowOf(form);
  ASSERT_TRUE(form.WindowRegion().has_value());
  const QColor key = ToQColor(popup::kSignboardKey);
  for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    const QRegion shape = ToDevicePixels(ToQRegion(*form.WindowRegion()), ratio);
    const QImage content = RenderedContent(window, ratio);
    // The picture's top row and left column are cut whatever their colour; they are key-coloured.
    const QRegion board = VisibleRegion(content, key);
    EXPECT_EQ(Differences(shape, board), QRect());
  }
}

}  // namespace
}  // namespace qtplatform
