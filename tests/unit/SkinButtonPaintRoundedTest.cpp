// The rounded styles 2 to 6: the shared rounded-rectangle test, the window shape built from it,
// and the gloss and capsule bodies, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "SkinButtonHost.h"
#include "forms/Bitmap.h"
#include "forms/Region.h"
#include "skinbutton/RoundRect.h"
#include "skinbutton/SkinButton.h"
#include "skinbutton/StylePainter.h"

namespace {

using forms::Bitmap;
using forms::OleColor;
using forms::Region;
using forms::Rgb;
using skinbutton::IsInRoundRect;
using skinbutton::SkinButton;
using skinbutton::VisualState;

constexpr OleColor kUp = 0xE99950;      // (80, 153, 233)
constexpr OleColor kBright = 0xFFEDB0;  // (176, 237, 255)

// The pixels 0 <= x < width, 0 <= y < height inside IsInRoundRect(x, y, 0, 0, width, height, r).
Region RoundRectPixels(int width, int height, int r) {
  Region::Builder builder;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (IsInRoundRect(x, y, 0, 0, width, height, r)) builder.AddSpan(y, x, x + 1);
    }
  }
  return builder.Finish();
}

// --- The rounded-rectangle test
// ---------------------------------------------------------------------

TEST(SkinButtonPaintRoundRectTest, FirstRowAndColumnAreOutsideTheLastOnesCanBeInside) {
  struct Case {
    int x, y;
    bool inside;
  };
  // A 10 x 8 box with radius 3 at (0, 0).
  const Case cases[] = {
      {0, 4, false},  {5, 0, false},                // first column and row
      {9, 4, true},   {5, 7, true},                 // last column and row
      {10, 4, false}, {5, 8, false},                // beyond
      {1, 1, false},  {2, 1, true},  {1, 2, true},  // top-left corner
      {8, 6, true},   {9, 7, false},                // bottom-right corner
      {5, 4, true},                                 // inner area
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsInRoundRect(c.x, c.y, 0, 0, 10, 8, 3), c.inside) << c.x << "," << c.y;
    // Moving the box moves the test with it.
    EXPECT_EQ(IsInRoundRect(c.x + 3, c.y - 5, 3, -5, 10, 8, 3), c.inside) << c.x << "," << c.y;
  }
  // The corner test: |y - r| must be strictly below round(sqrt(r² - dx²)).
  EXPECT_TRUE(skinbutton::IsInCircle(0, 5, 5));
  EXPECT_FALSE(skinbutton::IsInCircle(0, 0, 5));   // |0 - 5| = 5 is not below 5
  EXPECT_FALSE(skinbutton::IsInCircle(6, 5, 5));   // r² - dx² < 0
  EXPECT_TRUE(skinbutton::IsInCircle(-3, 2, 5));   // round(4) = 4 > 3
  EXPECT_FALSE(skinbutton::IsInCircle(-3, 1, 5));  // 4 is not below 4
}

// The painters and the shape builder use a tabulated form of the test; it must answer exactly as
// the test itself, also for radii larger than the box, negative radii and boxes off the origin,
// and the columns it calls clear of the corners must answer by the row alone.
TEST(SkinButtonPaintRoundRectTest, TabulatedTestAnswersAsTheTestItself) {
  const int radii[] = {-3, 0, 1, 2, 5, 6, 9, 14, 30};
  const int sizes[] = {-2, 0, 1, 3, 8, 17, 28, 40};
  for (int r : radii) {
    for (int width : sizes) {
      for (int height : sizes) {
        const skinbutton::RoundRectHitTest test(2, -1, width, height, r);
        for (int y = -4; y <= height + 4; ++y) {
          for (int x = -4; x <= width + 6; ++x) {
            const bool inside = IsInRoundRect(x, y, 2, -1, width, height, r);
            ASSERT_EQ(test(x, y), inside)
                << "r " << r << " box " << width << "x" << height << " at " << x << "," << y;
            // Clear of the corners the row alone decides.
            if (x >= test.MiddleBegin() && x <= test.MiddleEnd()) {
              ASSERT_EQ(test.RowInside(y), inside) << "middle: r " << r << " box " << width << "x"
                                                   << height << " at " << x << "," << y;
            }
          }
        }
      }
    }
  }
}

// --- The window shape
// -----------------------------------------------------------------------------

TEST(SkinButtonPaintRoundRectTest, ShapeIsThePixelSetOfTheTestWhenTheWidthAllowsTheRadius) {
  for (int width = 0; width <= 40; ++width) {
    for (int height = 0; height <= 30; ++height) {
      for (int r : std::set<int>{0, 1, 3, height / 2, height / 3, 12}) {
        if (width < 2 * r) continue;
        ASSERT_EQ(skinbutton::RoundRegion(width, height, r), RoundRectPixels(width, height, r))
            << width << "x" << height << " r " << r;
      }
    }
  }
}

class SkinButtonPaintRoundedTest : public skinbutton_test::SkinButtonFixture {
 protected:
  void SetUp() override {
    LoadButton();
    Button().SetCaption("");
  }

  void Resize(int widthPixels, int heightPixels) {
    Button().Move(0, 0, widthPixels * 15, heightPixels * 15);
  }
  const Bitmap& Shown() { return *Button().DisplayedImage(); }
  OleColor Blend(OleColor a, OleColor b, std::int32_t percentage) {
    return Button().BlendColors(a, b, percentage);
  }
};

TEST_F(SkinButtonPaintRoundedTest, SetupButtonShapeIsTheRoundRectOfItsLastColumnAndRow) {
  // Style 6 on 93 x 29: radius min(29 / 3, 93 / 3) = 9, built for width 92 and height 28.
  EXPECT_EQ(Button().CornerRadius(), 9);
  ASSERT_TRUE(Button().WindowRegion().has_value());
  EXPECT_EQ(*Button().WindowRegion(), RoundRectPixels(92, 28, 9));
  EXPECT_EQ(Button().WindowRegion()->Bounds(), (forms::PixelRect{1, 1, 92, 28}));
}

TEST_F(SkinButtonPaintRoundedTest, EachStyleGetsItsShapeAndRadius) {
  struct Case {
    std::int32_t style;
    int width, height;
    bool rounded;
    std::int32_t radius;
  };
  const Case cases[] = {
      {2, 93, 29, true, 14},
      {4, 93, 29, true, 14},
      {5, 93, 29, true, 14},
      {3, 93, 29, true, 12},
      {6, 93, 29, true, 9},
      {2, 20, 60, true, 10},  // a tall control: half its width
      {6, 20, 60, true, 6},   // a third of its width
      // Rectangular styles keep the radius of the rounded style before them.
      {0, 93, 29, false, 9},
      {1, 93, 29, false, 9},
      {7, 93, 29, false, 9},
      {-1, 93, 29, false, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style) + " " + std::to_string(c.width));
    Button().SetStyle(skinbutton::ButtonStyle::Capsule);
    Resize(c.width, c.height);
    Button().SetStyle(skinbutton_test::StoredStyle(c.style));
    EXPECT_EQ(Button().CornerRadius(), c.radius);
    EXPECT_EQ(Button().WindowRegion().has_value(), c.rounded);
    if (c.rounded && c.width - 1 >= 2 * c.radius) {
      EXPECT_EQ(*Button().WindowRegion(), RoundRectPixels(c.width - 1, c.height - 1, c.radius));
    }
  }
}

TEST_F(SkinButtonPaintRoundedTest, TinyControlsShapeAndPaintWithoutFault) {
  struct Case {
    int width, height;
  };
  // One pixel wide or high, four pixels high, no pixels at all.
  for (const Case& c : {Case{1, 29}, Case{93, 1}, Case{1, 1}, Case{4, 4}, Case{93, 4}, Case{0, 0},
                        Case{0, 29}, Case{2, 2}}) {
    for (std::int32_t style = 2; style <= 6; ++style) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " style " +
                   std::to_string(style));
      Button().SetStyle(skinbutton_test::StoredStyle(style));
      Resize(c.width, c.height);
      for (int look = 0; look <= 4; ++look) Button().Redraw(static_cast<VisualState>(look));
      ASSERT_TRUE(Button().WindowRegion().has_value());
      const Bitmap& shown = Shown();
      EXPECT_EQ(shown.Width(), c.width);
      if (c.width <= 1 || c.height <= 1) {
        // Radius 0 and nothing inside: an empty window, nothing painted.
        if (style != 3) {
          EXPECT_EQ(Button().CornerRadius(), 0);
        }
        EXPECT_TRUE(Button().WindowRegion()->Empty());
        for (int y = 0; y < shown.Height(); ++y) {
          for (int x = 0; x < shown.Width(); ++x) EXPECT_FALSE(shown.IsOpaque(x, y));
        }
      }
      Button().SetStyle(skinbutton::ButtonStyle::Framed);
    }
  }
}

// --- Style 6, the setup window's button
// -------------------------------------------------------------

TEST_F(SkinButtonPaintRoundedTest, CapsuleOfTheSetupWindow) {
  // 93 x 29, Normal, ColorButtonUp (80, 153, 233), ColorBright (176, 237, 255); r 9, w1 92, h1 28.
  // Rows 0 and 28 and columns 0 and 92 are never written. A dark outline (40, 76, 116) rims the
  // body; the body runs from BlendColors(C, bright, 85) = (161, 224, 251) in rows 2 and 26 to C in
  // row 14; rows 3 and 4 carry the crescent across the middle, in BlendColors(white, C, 10) and
  // BlendColors(white, C, 13).
  Button().Redraw(VisualState::Normal);
  const Bitmap& shown = Shown();
  const OleColor outline = Rgb(40, 76, 116);
  const OleColor row2 = 0xFBE0A1;
  ASSERT_EQ(row2, Rgb(161, 224, 251));
  ASSERT_EQ(row2, Blend(kUp, kBright, 85));
  EXPECT_EQ(Blend(forms::kWhite, kUp, 10), Rgb(238, 245, 253));
  EXPECT_EQ(Blend(forms::kWhite, kUp, 13), Rgb(233, 242, 253));

  struct Row {
    int y;
    int firstBody;  // body columns firstBody..92 - firstBody
    OleColor middle;
  };
  const Row rows[] = {
      {2, 8, row2},  {3, 6, Rgb(238, 245, 253)}, {4, 4, Rgb(233, 242, 253)}, {14, 2, kUp},
      {26, 8, row2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.y));
    EXPECT_EQ(shown.At(46, row.y), row.middle);
    EXPECT_EQ(shown.At(30, row.y), row.middle);
    EXPECT_EQ(shown.At(62, row.y), row.middle);
    // The outline just outside the body, on both sides.
    EXPECT_EQ(shown.At(row.firstBody - 1, row.y), outline);
    EXPECT_EQ(shown.At(92 - row.firstBody + 1, row.y), outline);
  }
  // Whole rows: every body pixel of rows 2 and 26 has the same colour, and row 14 is exactly C.
  for (int x = 8; x <= 84; ++x) {
    EXPECT_EQ(shown.At(x, 2), row2) << x;
    EXPECT_EQ(shown.At(x, 26), row2) << x;
  }
  for (int x = 2; x <= 90; ++x) EXPECT_EQ(shown.At(x, 14), kUp) << x;
  // Row 5 is below the crescent: the plain shade again.
  EXPECT_EQ(shown.At(46, 5), Blend(kUp, kBright, 64));
  // Untouched: the first and last rows and columns, and the cut corners.
  for (int x = 0; x <= 92; ++x) {
    EXPECT_FALSE(shown.IsOpaque(x, 0)) << x;
    EXPECT_FALSE(shown.IsOpaque(x, 28)) << x;
  }
  for (int y = 0; y <= 28; ++y) {
    EXPECT_FALSE(shown.IsOpaque(0, y)) << y;
    EXPECT_FALSE(shown.IsOpaque(92, y)) << y;
  }
  EXPECT_FALSE(shown.IsOpaque(2, 2));
  EXPECT_FALSE(shown.IsOpaque(90, 26));
  // Whatever is painted lies inside the window shape, and the whole shape is painted.
  const Region& shape = *Button().WindowRegion();
  for (int y = 0; y < 29; ++y) {
    for (int x = 0; x < 93; ++x) {
      EXPECT_EQ(shown.IsOpaque(x, y), shape.Contains(x, y)) << x << "," << y;
    }
  }
}

TEST_F(SkinButtonPaintRoundedTest, FocusedCapsuleFramesItsCaptionWithADottedMark) {
  // 93 x 29 (r 9, w1 92, h1 28): the Normal capsule, and over it every other pixel of the
  // rectangle from (9, 6) to (83, 22), its four corners included, in the caption colour (black).
  // Nothing else differs.
  SkinButton& b = Button();
  b.Redraw(VisualState::Normal);
  const Bitmap normal = Shown();
  b.Redraw(VisualState::Focused);
  const Bitmap& focused = Shown();
  int dots = 0;
  for (int y = 0; y < 29; ++y) {
    for (int x = 0; x < 93; ++x) {
      const bool onEdge =
          ((x == 9 || x == 83) && y >= 6 && y <= 22) || ((y == 6 || y == 22) && x >= 9 && x <= 83);
      if (onEdge && (x + y) % 2 == 1) {
        ++dots;
        EXPECT_EQ(focused.At(x, y), forms::kBlack) << x << "," << y;
      } else {
        EXPECT_EQ(focused.IsOpaque(x, y), normal.IsOpaque(x, y)) << x << "," << y;
        if (normal.IsOpaque(x, y)) {
          EXPECT_EQ(focused.At(x, y), normal.At(x, y)) << x << "," << y;
        }
      }
    }
  }
  // 38 dots along the top and along the bottom, 7 down each side between them.
  EXPECT_EQ(dots, 2 * 38 + 2 * 7);
  // The mark sits on the plain shade, clear of the crescent (rows 3 and 4) and of the outline.
  EXPECT_EQ(normal.At(9, 6), Blend(kUp, kBright, 57));
  EXPECT_EQ(normal.At(83, 22), Blend(kUp, kBright, 57));

  // The mark takes the caption colour, resolved, and follows it.
  b.SetForeColor(forms::kColorHighlight);
  b.Redraw(VisualState::Focused);
  EXPECT_EQ(Shown().At(9, 6), Rgb(0, 120, 215));
  EXPECT_EQ(Shown().At(83, 22), Rgb(0, 120, 215));
  // Pressed and Hover show no mark.
  for (const VisualState look : {VisualState::Pressed, VisualState::Hover}) {
    b.Redraw(look);
    EXPECT_NE(Shown().At(9, 6), Rgb(0, 120, 215)) << skinbutton_test::LookName(look);
  }
}

TEST_F(SkinButtonPaintRoundedTest, LooksPickTheirBodyColour) {
  // The middle of row 14 of the capsule shows the state colour itself.
  SkinButton& b = Button();
  b.SetColorButtonUp(Rgb(1, 2, 3));
  b.SetColorButtonHover(Rgb(4, 5, 6));
  b.SetColorButtonDown(Rgb(7, 8, 9));
  const std::pair<VisualState, OleColor> cases[] = {
      {VisualState::Normal, Rgb(1, 2, 3)},  {VisualState::Focused, Rgb(1, 2, 3)},
      {VisualState::Hover, Rgb(4, 5, 6)},   {VisualState::Pressed, Rgb(7, 8, 9)},
      {VisualState::Checked, Rgb(7, 8, 9)},
  };
  for (const auto& [look, color] : cases) {
    b.Redraw(look);
    EXPECT_EQ(Shown().At(46, 14), color) << skinbutton_test::LookName(look);
  }
  // The Checked property forces the Checked look.
  b.SetChecked(true);
  b.Redraw(VisualState::Hover);
  EXPECT_EQ(Shown().At(46, 14), Rgb(7, 8, 9));
  b.SetChecked(false);
  // A look outside the five paints no body.
  b.Redraw(static_cast<VisualState>(9));
  EXPECT_FALSE(Shown().IsOpaque(46, 14));
  // System colours are resolved.
  b.SetColorButtonUp(forms::kColorHighlight);
  b.Redraw(VisualState::Normal);
  EXPECT_EQ(Shown().At(46, 14), Rgb(0, 120, 215));
}

// --- Styles 2 to 5
// --------------------------------------------------------------------------------

TEST_F(SkinButtonPaintRoundedTest, GlossRingFollowsBorderBrightness) {
  // The ring pixels (46, 1) and (46, 27) lie between the outer and the inner rounded rectangle in
  // every gloss style on 93 x 29.
  const std::pair<std::int32_t, OleColor> cases[] = {
      {0, kUp},
      {100, forms::kWhite},
      {-100, forms::kBlack},
      {250, forms::kWhite},  // stored as 100
      {40, Rgb(150, 193, 241)},
      {-40, Rgb(48, 92, 140)},
  };
  for (std::int32_t style = 2; style <= 5; ++style) {
    Button().SetStyle(skinbutton_test::StoredStyle(style));
    for (const auto& [brightness, ring] : cases) {
      SCOPED_TRACE("style " + std::to_string(style) + " brightness " + std::to_string(brightness));
      Button().SetBorderBrightness(brightness);
      EXPECT_EQ(Shown().At(46, 1), ring);
      EXPECT_EQ(Shown().At(46, 27), ring);
      EXPECT_EQ(Shown().At(92 - 46, 1), ring);
    }
  }
}

TEST_F(SkinButtonPaintRoundedTest, GlossBodyGlowsFromTheBottomCentre) {
  // Style 2 on 93 x 29: r 14, GlowSpreadX 100 (no sideways fade), GlowSpreadY 60, so
  // ky = 40 / 56 in single precision. Down the middle column the body is
  // BlendColors(bright, C, round((ky · (j - 28))²)) in rows 15 to 26: 2 % just above the ring,
  // 73 % in row 16, 86 % in row 15. Above it the highlight (rows 2 to 14) runs from white towards
  // C with (50 · j) \ 14 per cent.
  Button().SetStyle(skinbutton::ButtonStyle::GlossBand);
  const Bitmap& shown = Shown();
  struct Pixel {
    int y;
    OleColor color;
  };
  const Pixel pixels[] = {
      {26, Rgb(175, 236, 255)},  // 2 %
      {16, Rgb(106, 176, 239)},  // 73 %
      {15, Rgb(94, 165, 237)},   // 86 %
      {5, Rgb(226, 238, 252)},   // highlight, 17 %
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(shown.At(46, p.y), p.color) << "row " << p.y;
    EXPECT_EQ(shown.At(46, p.y), shown.At(92 - 46, p.y)) << "row " << p.y;
  }
  EXPECT_EQ(shown.At(46, 26), Blend(kBright, kUp, 2));
  EXPECT_EQ(shown.At(46, 16), Blend(kBright, kUp, 73));
  EXPECT_EQ(shown.At(46, 5), Blend(forms::kWhite, kUp, 17));
}

TEST(SkinButtonPaintGlossParamsTest, ParametersPerStyle) {
  using skinbutton::GlossParams;
  using skinbutton::MakeGlossParams;
  struct Case {
    const char* name;
    std::int32_t style, radius, canvasWidth;
    double height;
    GlossParams expected;
  };
  const Case cases[] = {
      // Base, Slope, Left, Top, Radius, Height, Width, SpreadX, SpreadY.
      {"2, r 9", 2, 9, 93, 29, {0, 50, 4, 1, 4, 9, 111, 100, 60}},
      {"2, r 11", 2, 11, 93, 29, {0, 50, 6, 1, 5, 11, 115, 100, 60}},
      {"3, H 20", 3, 12, 93, 20, {0, 70, 4, 0, 5, 10, 117, 100, 65}},
      {"3, H 5", 3, 12, 93, 5, {0, 70, 4, 0, 5, 10, 117, 100, -40}},
      {"3, H 8 (12.5 rounds to 12)", 3, 12, 30, 8, {0, 70, 4, 0, 5, 10, 54, 100, 12}},
      {"3, H 29", 3, 12, 93, 29, {0, 70, 4, 0, 5, 10, 117, 100, 76}},
      {"3, H 35 (at the cap)", 3, 12, 93, 35, {0, 70, 4, 0, 5, 10, 117, 100, 80}},
      {"3, H 400", 3, 12, 93, 400, {0, 70, 4, 0, 5, 10, 117, 100, 80}},
      {"3, no height", 3, 12, 93, 0, {0, 70, 4, 0, 5, 10, 117, 100, 80}},
      {"4, r 14", 4, 14, 93, 29, {0, 70, 3, 0, 7, 12, 121, 100, 70}},
      {"5, r 9", 5, 9, 93, 29, {0, 50, -4, -11, 9, 19, 111, 80, 70}},
      {"5, r 11", 5, 11, 93, 29, {0, 50, -6, -13, 11, 23, 115, 80, 70}},
      {"6 has none", 6, 9, 93, 29, {}},
  };
  for (const Case& c : cases) {
    const GlossParams p =
        MakeGlossParams(skinbutton_test::StoredStyle(c.style), c.radius, c.canvasWidth, c.height);
    EXPECT_EQ(p, c.expected) << c.name << ": left " << p.HighlightLeft << " spreadY "
                             << p.GlowSpreadY << " width " << p.HighlightWidth;
  }
}

// --- Every size
// ------------------------------------------------------------------------------------

// Every body the rounded painters draw, at many sizes, against the pixels they drew when their
// look was settled (checked pixel for pixel by the tests above and on screen): one FNV-1a digest
// per style, ring brightness and look over all its sizes, transparency included.
std::uint64_t Digest(std::uint64_t digest, const Bitmap& bitmap) {
  const auto add = [&digest](std::uint64_t value) { digest = (digest ^ value) * 0x100000001B3u; };
  add(static_cast<std::uint64_t>(bitmap.Width()));
  add(static_cast<std::uint64_t>(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (const std::uint32_t pixel : bitmap.Row(y)) add(pixel);
  }
  return digest;
}

TEST_F(SkinButtonPaintRoundedTest, BodiesAtEverySizeKeepTheirPixels) {
  struct Golden {
    std::int32_t style;
    std::int32_t brightness;
    int look;
    std::uint64_t digest;
  };
  const Golden golden[] = {
      {2, 0, 0, 0xd0416ca82321e773u},   {2, 0, 1, 0x184812c09e0df456u},
      {2, 0, 2, 0xd0416ca82321e773u},   {2, 0, 3, 0xfa1ba2de506750aau},
      {2, 0, 4, 0x184812c09e0df456u},   {2, 37, 0, 0xf10d18f471228683u},
      {2, 37, 1, 0x5deba37cdd8764f4u},  {2, 37, 2, 0xf10d18f471228683u},
      {2, 37, 3, 0xa0d3aa806e140328u},  {2, 37, 4, 0x5deba37cdd8764f4u},
      {2, -63, 0, 0xae34d88e0131d7fbu}, {2, -63, 1, 0x54662c568d20fdb4u},
      {2, -63, 2, 0xae34d88e0131d7fbu}, {2, -63, 3, 0x5472fb763a66abd8u},
      {2, -63, 4, 0x54662c568d20fdb4u}, {3, 0, 0, 0x5340d283b6a5ce3au},
      {3, 0, 1, 0x9c5ed6133425a448u},   {3, 0, 2, 0x5340d283b6a5ce3au},
      {3, 0, 3, 0x78bc1756f4c9b605u},   {3, 0, 4, 0x9c5ed6133425a448u},
      {3, 37, 0, 0xf7000974f13d398eu},  {3, 37, 1, 0xbfeee663193c55f7u},
      {3, 37, 2, 0xf7000974f13d398eu},  {3, 37, 3, 0x1dc8efd384356266u},
      {3, 37, 4, 0xbfeee663193c55f7u},  {3, -63, 0, 0xe01c581d420b56a0u},
      {3, -63, 1, 0x5286168032357657u}, {3, -63, 2, 0xe01c581d420b56a0u},
      {3, -63, 3, 0xa9b297f7d98cfdau},  {3, -63, 4, 0x5286168032357657u},
      {4, 0, 0, 0xa5e2fbdf6ce1b7ebu},   {4, 0, 1, 0xbcde1dba55da1926u},
      {4, 0, 2, 0xa5e2fbdf6ce1b7ebu},   {4, 0, 3, 0x4c778a614f2d5643u},
      {4, 0, 4, 0xbcde1dba55da1926u},   {4, 37, 0, 0xda5dedb6187c4f83u},
      {4, 37, 1, 0x887d421301f25278u},  {4, 37, 2, 0xda5dedb6187c4f83u},
      {4, 37, 3, 0xfbb4c740eaf9a4a9u},  {4, 37, 4, 0x887d421301f25278u},
      {4, -63, 0, 0x3f01cb739cf16be7u}, {4, -63, 1, 0x9427aebb7907f7b8u},
      {4, -63, 2, 0x3f01cb739cf16be7u}, {4, -63, 3, 0xdf818fae274889e9u},
      {4, -63, 4, 0x9427aebb7907f7b8u}, {5, 0, 0, 0xb04ff5eadd529e66u},
      {5, 0, 1, 0x6d4466e5a55de8d0u},   {5, 0, 2, 0xb04ff5eadd529e66u},
      {5, 0, 3, 0x62a472e95a53c95cu},   {5, 0, 4, 0x6d4466e5a55de8d0u},
      {5, 37, 0, 0xca180cf443b1b39eu},  {5, 37, 1, 0x62c659af0b99f026u},
      {5, 37, 2, 0xca180cf443b1b39eu},  {5, 37, 3, 0xfa5533771f7e5662u},
      {5, 37, 4, 0x62c659af0b99f026u},  {5, -63, 0, 0xb09fbb665d5d2ac6u},
      {5, -63, 1, 0xab99b09475bca966u}, {5, -63, 2, 0xb09fbb665d5d2ac6u},
      {5, -63, 3, 0x9de79e22ede61e62u}, {5, -63, 4, 0xab99b09475bca966u},
      {6, 0, 0, 0xea8ceeee0732cba2u},   {6, 0, 1, 0xeab320307343b776u},
      {6, 0, 2, 0x29ca348ee3520bfbu},   {6, 0, 3, 0x58ad68ceac690190u},
      {6, 0, 4, 0xeab320307343b776u},
  };
  SkinButton& b = Button();
  b.SetColorButtonUp(Rgb(200, 40, 90));
  b.SetColorButtonHover(forms::kColorButtonFace);
  b.SetColorButtonDown(Rgb(12, 250, 3));
  b.SetColorBright(Rgb(255, 250, 20));
  const int widths[] = {2, 3, 4, 5, 8, 13, 24, 25, 40, 93};
  const int heights[] = {2, 3, 4, 5, 8, 9, 20, 29, 35, 41};
  std::size_t row = 0;
  for (std::int32_t style = 2; style <= 6; ++style) {
    b.SetStyle(skinbutton_test::StoredStyle(style));
    for (std::int32_t brightness : {0, 37, -63}) {
      if (style == 6 && brightness != 0) continue;  // the capsule has no ring brightness
      b.SetBorderBrightness(brightness);
      for (int look = 0; look <= 4; ++look) {
        std::uint64_t digest = 0xCBF29CE484222325u;
        for (int width : widths) {
          for (int height : heights) {
            Resize(width, height);
            b.Redraw(static_cast<VisualState>(look));
            digest = Digest(digest, Shown());
          }
        }
        ASSERT_LT(row, std::size(golden));
        const Golden& g = golden[row++];
        EXPECT_TRUE(g.style == style && g.brightness == brightness && g.look == look &&
                    g.digest == digest)
            << "style " << style << ", brightness " << brightness << ", "
            << skinbutton_test::LookName(static_cast<VisualState>(look)) << ": {" << style << ", "
            << brightness << ", " << look << ", 0x" << std::hex << digest << "u},";
      }
    }
  }
  EXPECT_EQ(row, std::size(golden));
}

}  // namespace
