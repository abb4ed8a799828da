// The drawing operations the button's painters stand on: lines, boxes and single pixels on a
// Bitmap (both end points drawn, clipped), printed text kept as runs that later pixels cover, the
// exclusive-or combine of regions, and the button canvas's current position.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "forms/Bitmap.h"
#include "forms/Region.h"
#include "platform/sim/SimPlatform.h"
#include "skinbutton/Canvas.h"

namespace {

using forms::Bitmap;
using forms::OleColor;
using forms::Region;

constexpr OleColor kInk = forms::Rgb(10, 20, 30);
constexpr OleColor kPaper = forms::Rgb(250, 250, 250);

// The inked pixels of `bitmap` as (x, y) pairs.
std::set<std::pair<int, int>> Inked(const Bitmap& bitmap) {
  std::set<std::pair<int, int>> inked;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.At(x, y) == kInk) inked.insert({x, y});
    }
  }
  return inked;
}

TEST(SkinButtonPaintCanvasTest, LinesDrawBothEndPointsAndClip) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    std::set<std::pair<int, int>> expected;
  };
  const Case cases[] = {
      // A one-pixel line is its single point.
      {"point", 2, 2, 2, 2, {{2, 2}}},
      {"left to right", 1, 0, 4, 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"right to left", 4, 0, 1, 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"upwards", 0, 3, 0, 1, {{0, 1}, {0, 2}, {0, 3}}},
      // The cut corners of the framed styles.
      {"diagonal up", 0, 2, 2, 0, {{0, 2}, {1, 1}, {2, 0}}},
      {"diagonal down", 3, 2, 5, 4, {{3, 2}, {4, 3}, {5, 4}}},
      // Past the edges only the pixels inside are drawn.
      {"clipped", -3, 1, 9, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
      {"outside", -5, -1, 9, -1, {}},
      // Shallow slope: one pixel per column, each on the row nearest the ideal line.
      {"shallow", 0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An 8 x 5 paper.
    Bitmap bitmap(8, 5, kPaper);
    bitmap.DrawLine(c.x1, c.y1, c.x2, c.y2, kInk);
    EXPECT_EQ(Inked(bitmap), c.expected);
  }
}

TEST(SkinButtonPaintCanvasTest, BoxesFillBothCornersInAnyOrder) {
  // Columns 1 to 3 of rows 2 and 3 are inked, whichever corner comes first; a box reaching past the
  // paper is cut at its edges.
  const std::set<std::pair<int, int>> expected = {{1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
  for (const auto& [a, b] :
       {std::pair{std::pair{1, 2}, std::pair{3, 3}}, std::pair{std::pair{3, 3}, std::pair{1, 2}},
        std::pair{std::pair{3, 2}, std::pair{1, 3}}}) {
    Bitmap bitmap(6, 5, kPaper);
    bitmap.FillBox(a.first, a.second, b.first, b.second, kInk);
    EXPECT_EQ(Inked(bitmap), expected);
  }
  Bitmap bitmap(3, 2, kPaper);
  bitmap.FillBox(-4, -4, 40, 40, kInk);
  EXPECT_EQ(Inked(bitmap).size(), 6u);
  bitmap.SetPixel(3, 0, kPaper);  // outside: ignored
  bitmap.SetPixel(-1, 1, kPaper);
  EXPECT_EQ(Inked(bitmap).size(), 6u);
}

TEST(SkinButtonPaintCanvasTest, PrintedTextIsCoveredByWhatIsPaintedAfterIt) {
  // A 6 x 4 paper with text at (1, 1); a 2 x 2 picture drawn over (2, 1)-(3, 2) afterwards, whose
  // top-right pixel is transparent; then one pixel set. Pixels painted before the text do not
  // cover it.
  Bitmap bitmap(6, 4, kPaper);
  bitmap.Set(0, 0, kInk);
  forms::TextRun run;
  run.x = 1;
  run.y = 1;
  run.text = "Go";
  run.color = kInk;
  bitmap.PrintText(run);
  Bitmap picture(2, 2, kInk);
  picture.SetTransparent(1, 0);
  bitmap.DrawPicture(picture, 2, 1);
  bitmap.Set(5, 3, kInk);

  ASSERT_EQ(bitmap.TextRuns().size(), 1u);
  const Region expected =
      Region::Rect(2, 1, 3, 2) | Region::Rect(2, 2, 4, 3) | Region::Rect(5, 3, 6, 4);
  EXPECT_EQ(bitmap.TextRuns()[0].covered, expected);
  EXPECT_EQ(bitmap.TextRuns()[0].text, "Go");

  bitmap.Erase();
  EXPECT_TRUE(bitmap.TextRuns().empty());
  EXPECT_FALSE(bitmap.IsOpaque(0, 0));
}

// --- Exclusive or of regions
// ------------------------------------------------------------------------

TEST(SkinButtonPaintCanvasTest, XorKeepsThePixelsInExactlyOneRegion) {
  struct Case {
    const char* name;
    Region a;
    Region b;
    Region expected;
  };
  const Case cases[] = {
      {"same", Region::Rect(0, 0, 4, 4), Region::Rect(0, 0, 4, 4), Region()},
      {"with empty", Region::Rect(1, 1, 3, 5), Region(), Region::Rect(1, 1, 3, 5)},
      {"hole", Region::Rect(0, 0, 6, 3), Region::Rect(2, 1, 4, 2),
       Region::Rect(0, 0, 6, 1) | Region::Rect(0, 1, 2, 2) | Region::Rect(4, 1, 6, 2) |
           Region::Rect(0, 2, 6, 3)},
      // Touching rectangles join as a union would.
      {"touching", Region::Rect(0, 0, 3, 2), Region::Rect(3, 0, 5, 2), Region::Rect(0, 0, 5, 2)},
      {"overlapping", Region::Rect(0, 0, 4, 1), Region::Rect(2, 0, 6, 1),
       Region::Rect(0, 0, 2, 1) | Region::Rect(4, 0, 6, 1)},
      {"shared edge cancels", Region::Rect(0, 0, 2, 1) | Region::Rect(4, 0, 6, 1),
       Region::Rect(2, 0, 4, 1), Region::Rect(0, 0, 6, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a ^ c.b, c.expected);
    EXPECT_EQ(c.b ^ c.a, c.expected);
  }
}

TEST(SkinButtonPaintCanvasTest, XorMatchesPixelByPixelOnRandomRectangles) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-3, 12);
  for (int round = 0; round < 200; ++round) {
    Region region;
    std::vector<std::vector<bool>> pixels(20, std::vector<bool>(20, false));
    for (int piece = 0; piece < 6; ++piece) {
      const int x1 = coordinate(random);
      const int y1 = coordinate(random);
      const int x2 = coordinate(random);
      const int y2 = coordinate(random);
      region ^=
          Region::Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
      for (int y = std::min(y1, y2); y < std::max(y1, y2); ++y) {
        for (int x = std::min(x1, x2); x < std::max(x1, x2); ++x) {
          pixels[y + 4][x + 4] = !pixels[y + 4][x + 4];
        }
      }
    }
    Region::Builder expected;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        if (pixels[y][x]) expected.AddSpan(y - 4, x - 4, x - 3);
      }
    }
    ASSERT_EQ(region, expected.Finish()) << "round " << round;
  }
}

// --- The button canvas
// ----------------------------------------------------------------------------

TEST(SkinButtonPaintCanvasTest, DrawingAndPrintingMoveTheCurrentPosition) {
  sim::SimPlatform sim;
  forms::SetPlatform(&sim);
  skinbutton::Canvas canvas;
  canvas.Resize(20, 10);
  forms::Font font;  // 9 pt: cells 15 pixels high, ASCII 6 pixels wide

  struct Step {
    const char* name;
    std::function<void()> action;
    int x;
    int y;
  };
  const Step steps[] = {
      {"line ends at its second point", [&] { canvas.Line(1, 2, 7, 2, kInk); }, 7, 2},
      {"box ends at its second corner", [&] { canvas.BoxFill(5, 6, 2, 3, kInk); }, 2, 3},
      {"single pixel", [&] { canvas.PSet(4, 9, kInk); }, 4, 9},
      {"a clipped pixel moves it too", [&] { canvas.PSet(40, -2, kInk); }, 40, -2},
      // Printing ends the line: back to column 0, one text height down.
      {"print", [&] { canvas.Print("ab"); }, 0, 13},
      {"empty print still ends the line", [&] { canvas.Print(""); }, 0, 28},
      {"clearing keeps it", [&] { canvas.Clear(); }, 0, 28},
  };
  canvas.SetFont(font);
  for (const Step& step : steps) {
    step.action();
    EXPECT_EQ(canvas.CurrentX(), step.x) << step.name;
    EXPECT_EQ(canvas.CurrentY(), step.y) << step.name;
  }
  forms::SetPlatform(nullptr);
}

TEST(SkinButtonPaintCanvasTest, PrintRecordsTheTextInTheCanvasFontAndResolvedColour) {
  sim::SimPlatform sim;
  forms::SetPlatform(&sim);
  skinbutton::Canvas canvas;
  canvas.Resize(20, 10);
  forms::Font font;
  font.name = "Tahoma";
  canvas.SetFont(font);
  canvas.SetForeColor(forms::kColorHighlight);
  canvas.SetCurrentX(3);
  canvas.SetCurrentY(-2);
  canvas.Print("Hi");
  canvas.Print("");
  canvas.SetForeColor(0x01000000);  // cannot be translated: black
  canvas.Print("x");

  const std::vector<forms::TextRun>& runs = canvas.Image().TextRuns();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].x, 3);
  EXPECT_EQ(runs[0].y, -2);
  EXPECT_EQ(runs[0].text, "Hi");
  EXPECT_EQ(runs[0].font, font);
  EXPECT_EQ(runs[0].color, forms::Rgb(0, 120, 215));
  EXPECT_EQ(runs[1].x, 0);
  EXPECT_EQ(runs[1].y, -2 + 15 + 15);
  EXPECT_EQ(runs[1].color, forms::kBlack);
  forms::SetPlatform(nullptr);
}

}  // namespace
