// The rectangular styles 0 (framed) and 1 (hot-track): the parent's background, the gradient
// bands, the rings and the cut-corner frame, pixel for pixel.
#include <gtest/gtest.h>

#include <string>

#include "SkinButtonHost.h"
#include "forms/Bitmap.h"
#include "skinbutton/SkinButton.h"

namespace {

using forms::Bitmap;
using forms::OleColor;
using forms::Rgb;
using skinbutton::VisualState;

constexpr OleColor kParent = Rgb(1, 2, 3);

struct Pixel {
  int x;
  int y;
  OleColor color;
};

// A 93 x 23 button (last column 92, last row 22) on a form whose background is (1, 2, 3).
class SkinButtonPaintFramedTest : public skinbutton_test::SkinButtonFixture {
 protected:
  void SetUp() override {
    LoadButton();
    Button().SetCaption("");
    host_->SetBackColor(kParent);
    Button().Move(0, 0, 93 * 15, 23 * 15);
  }

  const Bitmap& Paint(std::int32_t style, VisualState look) {
    Button().SetStyle(skinbutton_test::StoredStyle(style));
    Button().Redraw(look);
    return *Button().DisplayedImage();
  }

  static void ExpectPixels(const Bitmap& shown, std::initializer_list<Pixel> pixels) {
    for (const Pixel& p : pixels) {
      EXPECT_EQ(shown.At(p.x, p.y), p.color) << p.x << "," << p.y;
    }
  }
};

// The frame of style 0.
constexpr OleColor kP = Rgb(122, 149, 168);
constexpr OleColor kD = Rgb(37, 87, 131);
constexpr OleColor kE = Rgb(0, 60, 116);

TEST_F(SkinButtonPaintFramedTest, FramedNormal) {
  // Band A shades rows 0 to 19 from column 1, white to (236, 235, 230); band B repaints rows 18 to
  // 21 across the width towards (214, 208, 197); the frame draws the edges and cut corners. Of the
  // four outermost corners only the top-right one is reached by band A (its row 0 is white); the
  // others show the parent. Each side's diagonal and edge share an end pixel, and the later stroke
  // keeps it, so the top-left corner has one diagonal pixel and the others two.
  const Bitmap& shown = Paint(0, VisualState::Normal);
  ExpectPixels(shown, {
                          // Outermost corners.
                          {0, 0, kParent},
                          {92, 0, forms::kWhite},
                          {0, 22, kParent},
                          {92, 22, kParent},
                          // Faces: band A at t = 10 / 19 and band B at t = 1 / 3 and 1.
                          {46, 10, Rgb(245, 244, 242)},
                          {46, 19, Rgb(229, 226, 219)},
                          {46, 21, Rgb(214, 208, 197)},
                          {1, 10, Rgb(245, 244, 242)},
                          {91, 10, Rgb(245, 244, 242)},
                          // Top-left corner.
                          {0, 1, kP},
                          {1, 0, kP},
                          {1, 1, kD},
                          {2, 0, kE},
                          {0, 2, kE},
                          // Top-right corner.
                          {91, 0, kP},
                          {92, 1, kP},
                          {90, 0, kD},
                          {91, 1, kD},
                          {92, 2, kE},
                          // Bottom-right corner.
                          {92, 21, kP},
                          {91, 22, kP},
                          {92, 20, kD},
                          {91, 21, kD},
                          {90, 22, kE},
                          // Bottom-left corner.
                          {1, 22, kP},
                          {0, 21, kP},
                          {2, 22, kD},
                          {1, 21, kD},
                          {0, 20, kE},
                          // Edges.
                          {46, 0, kE},
                          {46, 22, kE},
                          {0, 11, kE},
                          {92, 11, kE},
                      });
  // Checked looks exactly like Normal.
  const Bitmap normal = shown;
  EXPECT_EQ(Paint(0, VisualState::Checked), normal);
}

TEST_F(SkinButtonPaintFramedTest, FramedPressed) {
  // Band 1 shades rows 1 to 4, band 2 rows 4 to 18 with t = i / 16, band 3 rows 18 to 22 with
  // t = i / 3, its last row past its end colour: (247, 246, 245). Row 0 keeps the parent at the
  // outer corners; the overshooting bottom row shows at the two outer bottom corners.
  const Bitmap& shown = Paint(0, VisualState::Pressed);
  ExpectPixels(shown, {
                          {0, 0, kParent},
                          {92, 0, kParent},
                          {0, 22, Rgb(247, 246, 245)},
                          {92, 22, Rgb(247, 246, 245)},
                          {46, 1, Rgb(209, 204, 193)},
                          {46, 3, Rgb(222, 220, 212)},
                          // Row 4 is band 2 at t = 1 / 4: green 227.5 rounds to the even 228.
                          {46, 4, Rgb(228, 228, 220)},
                          {46, 10, Rgb(227, 227, 219)},
                          {46, 18, Rgb(226, 226, 218)},
                          {46, 21, Rgb(242, 241, 238)},
                          {46, 22, kE},
                          {1, 1, kD},
                      });
}

TEST_F(SkinButtonPaintFramedTest, FramedRings) {
  // Focused (blue) and Hover (orange): two rows at the top, side strokes on rows 3 to 19 reaching
  // column 3 on the left and starting at column 90 on the right, two rows at the bottom; the frame
  // stays on top. The side strokes shade from K2 to K3 with t = i / 22: on row 11 exactly half-way,
  // where .5 channels round to even.
  struct Ring {
    VisualState look;
    OleColor k1, k2, k3, k4, side11;
  };
  const Ring rings[] = {
      {VisualState::Focused, Rgb(206, 231, 255), Rgb(188, 212, 246), Rgb(137, 173, 228),
       Rgb(105, 130, 238), Rgb(162, 192, 237)},
      {VisualState::Hover, Rgb(255, 240, 202), Rgb(253, 216, 137), Rgb(248, 178, 48),
       Rgb(229, 151, 0), Rgb(250, 197, 92)},
  };
  const OleColor face11 = Rgb(244, 243, 241);  // band A at t = 11 / 19
  for (const Ring& ring : rings) {
    SCOPED_TRACE(skinbutton_test::LookName(ring.look));
    const Bitmap& shown = Paint(0, ring.look);
    ExpectPixels(shown, {
                            {46, 1, ring.k1},
                            {2, 1, ring.k1},
                            {46, 2, ring.k2},
                            {1, 11, ring.side11},
                            {3, 11, ring.side11},
                            {4, 11, face11},
                            {89, 11, face11},
                            {90, 11, ring.side11},
                            {91, 11, ring.side11},
                            {46, 11, face11},
                            {46, 20, ring.k3},
                            {46, 21, ring.k4},
                            // The frame wins.
                            {0, 1, kP},
                            {1, 1, kD},
                            {0, 11, kE},
                            {92, 11, kE},
                            {92, 21, kP},
                        });
  }
  // Rows 3 and 19 are the first and last side strokes; row 2 and 20 belong to the full rows.
  const Bitmap& hover = Paint(0, VisualState::Hover);
  EXPECT_NE(hover.At(3, 3), face11);
  EXPECT_NE(hover.At(3, 19), hover.At(4, 19));
}

TEST_F(SkinButtonPaintFramedTest, HotTrackShowsOnlyTheParentUntilHoveredPressedOrChecked) {
  // Normal and Focused: every pixel is the parent's background.
  for (VisualState look : {VisualState::Normal, VisualState::Focused}) {
    const Bitmap& shown = Paint(1, look);
    for (int y = 0; y < 23; ++y) {
      for (int x = 0; x < 93; ++x) ASSERT_EQ(shown.At(x, y), kParent) << x << "," << y;
    }
  }
  // Hover: bands from near-white to (215, 210, 198) in a light grey frame; row 0 and row 22 are
  // the frame's, their outer corners the parent's.
  ExpectPixels(Paint(1, VisualState::Hover), {
                                                 {0, 0, kParent},
                                                 {92, 22, kParent},
                                                 {46, 0, Rgb(206, 206, 195)},
                                                 {1, 1, Rgb(216, 216, 205)},
                                                 {0, 1, Rgb(232, 232, 221)},
                                                 {46, 1, Rgb(254, 254, 253)},
                                                 {46, 21, Rgb(215, 210, 198)},
                                                 {46, 22, Rgb(206, 206, 195)},
                                             });
  // Pressed: band 2 on row 10 at t = 10 / 16.
  ExpectPixels(Paint(1, VisualState::Pressed), {
                                                   {0, 0, kParent},
                                                   {46, 10, Rgb(227, 226, 219)},
                                                   {46, 0, Rgb(157, 157, 146)},
                                                   {1, 1, Rgb(179, 179, 168)},
                                               });
  // Checked: a white face inside a blue-grey frame.
  ExpectPixels(Paint(1, VisualState::Checked), {
                                                   {0, 0, kParent},
                                                   {92, 22, kParent},
                                                   {46, 11, forms::kWhite},
                                                   {91, 21, Rgb(152, 175, 190)},
                                                   {1, 1, Rgb(152, 175, 190)},
                                                   {2, 1, forms::kWhite},
                                                   {46, 0, Rgb(122, 152, 175)},
                                                   {0, 1, Rgb(203, 213, 214)},
                                               });
}

TEST_F(SkinButtonPaintFramedTest, ParentBackgroundIsResolvedOrSkipped) {
  // A system colour is resolved; a colour the desktop cannot translate skips the fill, leaving the
  // pixels no band or frame reaches empty.
  host_->SetBackColor(forms::kColorButtonFace);
  EXPECT_EQ(Paint(0, VisualState::Normal).At(0, 0), Rgb(240, 240, 240));
  host_->SetBackColor(0x01000000);
  const Bitmap& shown = Paint(1, VisualState::Normal);
  EXPECT_FALSE(shown.IsOpaque(0, 0));
  EXPECT_FALSE(shown.IsOpaque(46, 11));
  EXPECT_FALSE(Paint(0, VisualState::Normal).IsOpaque(0, 0));
}

TEST_F(SkinButtonPaintFramedTest, SmallControlsPaintWithoutFault) {
  // Four pixels high band A has one step with a zero divisor, which takes the start colour; at
  // that height band B repaints it anyway. Below 9 pixels the middle bands are empty, below 7 the
  // ring's side strokes.
  struct Case {
    int width, height;
  };
  for (const Case& c :
       {Case{93, 4}, Case{93, 1}, Case{1, 23}, Case{0, 0}, Case{2, 2}, Case{5, 8}, Case{93, 9}}) {
    Button().Move(0, 0, c.width * 15, c.height * 15);
    for (std::int32_t style : {0, 1}) {
      for (int look = 0; look <= 4; ++look) {
        const Bitmap& shown = Paint(style, static_cast<VisualState>(look));
        EXPECT_EQ(shown.Width(), c.width);
        EXPECT_EQ(shown.Height(), c.height);
      }
    }
  }
  // 93 x 4, Normal: rows 0 to 2 are band B at t = 1/3, 2/3 and 1 under the frame.
  Button().Move(0, 0, 93 * 15, 4 * 15);
  const Bitmap& shown = Paint(0, VisualState::Normal);
  EXPECT_EQ(shown.At(92, 0), Rgb(229, 226, 219));
  EXPECT_EQ(shown.At(0, 3), kParent);
}

}  // namespace
