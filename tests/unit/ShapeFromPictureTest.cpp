#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "forms/Bitmap.h"
#include "forms/Form.h"
#include "forms/Region.h"
#include "forms/Resources.h"
#include "popup/ReminderPopup.h"
#include "popup/ShapeFromPicture.h"

namespace {

using forms::Region;
using popup::kSignboardKey;

constexpr forms::OleColor kBoard = forms::Rgb(255, 255, 221);
// One step away from the key in the blue byte: not the key.
constexpr forms::OleColor kNearKey = forms::Rgb(41, 81, 116);

// A surface drawn as text: '.' is the key colour, '#' the board colour, '+' almost the key.
forms::Bitmap Surface(const std::vector<std::string>& rows) {
  forms::Bitmap bitmap(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const char c = rows[y][x];
      bitmap.Set(x, y, c == '.' ? kSignboardKey : c == '#' ? kBoard : kNearKey);
    }
  }
  return bitmap;
}

// The region of the pixels marked '#', one pixel at a time.
Region Marked(const std::vector<std::string>& rows) {
  Region region;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      if (rows[y][x] == '#') region |= Region::Rect(x, y, x + 1, y + 1);
    }
  }
  return region;
}

TEST(ShapeRegionTest, KeepsTheNonKeyPixelsBelowTheTopRowAndRightOfTheLeftColumn) {
  struct Case {
    const char* name;
    std::vector<std::string> surface;
    std::vector<std::string> shape;
  };
  const std::vector<Case> cases = {
      {"all key: nothing is left", {"....", "....", "...."}, {}},
      {"top row never counts", {".##.", "....", "...."}, {}},
      {"one row lower counts", {"....", ".##.", "...."}, {"....", ".##.", "...."}},
      {"left column never counts", {"....", "#...", "#..."}, {}},
      {"one column right counts", {"....", ".#..", ".#.."}, {"....", ".#..", ".#.."}},
      {"the corner pixel never counts", {"#...", "....", "...."}, {}},
      {"one-pixel hole stays a hole",
       {".....", ".###.", ".#.#.", ".###.", "....."},
       {".....", ".###.", ".#.#.", ".###.", "....."}},
      {"right column and bottom row count",
       {"....", "...#", "...#", "####"},
       {"....", "...#", "...#", ".###"}},
      {"a run that reaches the bottom row ends there",
       {"...", ".#.", ".#.", ".##"},
       {"...", ".#.", ".#.", ".##"}},
      {"all board: the surface less its top row and left column",
       {"####", "####", "####"},
       {"....", ".###", ".###"}},
      {"only the exact key is cut away", {"...", ".+.", "+++"}, {"...", ".#.", ".##"}},
      {"runs split by key pixels",
       {"....", ".#.#", "..#.", ".#.#"},
       {"....", ".#.#", "..#.", ".#.#"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Region shape = popup::ShapeRegion(Surface(c.surface), kSignboardKey);
    EXPECT_EQ(shape, Marked(c.shape));
  }
}

TEST(ShapeRegionTest, HoleLetsThePixelThrough) {
  const Region shape =
      popup::ShapeRegion(Surface({".....", ".###.", ".#.#.", ".###."}), kSignboardKey);
  EXPECT_FALSE(shape.Contains(2, 2));
  EXPECT_TRUE(shape.Contains(1, 2));
  EXPECT_TRUE(shape.Contains(3, 2));
  EXPECT_EQ(shape.Area(), 8);
}

TEST(ShapeRegionTest, EmptyOrOnePixelSurfacesGiveNoShape) {
  EXPECT_TRUE(popup::ShapeRegion(forms::Bitmap(), kSignboardKey).Empty());
  EXPECT_TRUE(popup::ShapeRegion(forms::Bitmap(1, 1, kBoard), kSignboardKey).Empty());
  EXPECT_TRUE(popup::ShapeRegion(forms::Bitmap(9, 1, kBoard), kSignboardKey).Empty());
}

TEST(ShapeRegionTest, SystemColourKeyMatchesNoPixel) {
  // A pixel never reads as a system colour, so nothing is cut away but the edges.
  const Region shape =
      popup::ShapeRegion(forms::Bitmap(4, 3, forms::Rgb(240, 240, 240)), forms::kColorButtonFace);
  EXPECT_EQ(shape, Region::Rect(1, 1, 4, 3));
}

class ShapeFromPictureTest : public ProgramTest {};

TEST_F(ShapeFromPictureTest, SurfaceSizeRoundsHalvesToEven) {
  // At 2 twips per pixel: 5 twips are 2.5 pixels (2), 7 twips 3.5 pixels (4), 9 twips 4.5 (4).
  sim_.SetScreen(forms::ScreenMetrics{800, 600, 2, 2});
  struct Case {
    int widthTwips, heightTwips;
    Region expected;
  };
  const Case cases[] = {
      {5, 7, Region::Rect(1, 1, 2, 4)},
      {7, 9, Region::Rect(1, 1, 4, 4)},
      {9, 5, Region::Rect(1, 1, 4, 2)},
  };
  for (const Case& c : cases) {
    forms::Form form("shaped");
    form.Move(0, 0, c.widthTwips, c.heightTwips);
    form.SetBackColor(kBoard);
    popup::ShapeFromPicture(form, kSignboardKey);
    ASSERT_TRUE(form.WindowRegion().has_value());
    EXPECT_EQ(*form.WindowRegion(), c.expected) << c.widthTwips << " x " << c.heightTwips;
  }
}

TEST_F(ShapeFromPictureTest, PictureOnKeyBackgroundGivesThePicturesShape) {
  // A 3 x 2 board picture on a 6 x 5 form of the key colour: the board, less nothing, since it
  // starts one pixel in.
  auto picture = std::make_shared<forms::Bitmap>(4, 3, kSignboardKey);
  for (int y = 1; y < 3; ++y) {
    for (int x = 1; x < 4; ++x) picture->Set(x, y, kBoard);
  }
  forms::Form form("shaped");
  form.Move(0, 0, 6 * 15, 5 * 15);
  form.SetBackColor(kSignboardKey);
  form.SetPicture(picture);
  popup::ShapeFromPicture(form, kSignboardKey);
  EXPECT_EQ(form.WindowRegion(), Region::Rect(1, 1, 4, 3));
}

TEST_F(ShapeFromPictureTest, SignboardShapeIsItsNonKeyPixels) {
  const forms::Bitmap picture = forms::DecodePicture(resources::Find("signboard.png"));
  ASSERT_EQ(picture.Width(), 207);
  ASSERT_EQ(picture.Height(), 85);
  // The picture keeps its top row and left column in the key colour, so cutting them away loses
  // nothing of the board.
  for (int x = 0; x < picture.Width(); ++x) ASSERT_EQ(picture.At(x, 0), kSignboardKey) << x;
  for (int y = 0; y < picture.Height(); ++y) ASSERT_EQ(picture.At(0, y), kSignboardKey) << y;

  Region expected;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.At(x, y) != kSignboardKey) expected |= Region::Rect(x, y, x + 1, y + 1);
    }
  }
  const popup::ReminderPopup& form = program_->Reminder().Popup();
  ASSERT_EQ(form.PixelWidth(), 219);
  ASSERT_EQ(form.PixelHeight(), 101);
  ASSERT_TRUE(form.WindowRegion().has_value());
  EXPECT_EQ(*form.WindowRegion(), expected);
  // The strip right of and below the picture is cut away; the board itself is there.
  EXPECT_LE(form.WindowRegion()->Bounds().right, 207);
  EXPECT_LE(form.WindowRegion()->Bounds().bottom, 85);
  EXPECT_TRUE(form.WindowRegion()->Contains(100, 30));
}

}  // namespace
