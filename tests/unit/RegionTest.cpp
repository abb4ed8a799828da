#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "forms/Region.h"

namespace {

using forms::PixelRect;
using forms::Region;

TEST(RegionTest, RectanglesAreHalfOpen) {
  const Region r = Region::Rect(2, 3, 5, 7);
  EXPECT_FALSE(r.Empty());
  EXPECT_EQ(r.Area(), 12);
  EXPECT_EQ(r.Bounds(), (PixelRect{2, 3, 5, 7}));
  struct Probe {
    int x, y;
    bool inside;
  };
  for (const Probe& p : {Probe{2, 3, true}, Probe{4, 6, true}, Probe{5, 3, false},
                         Probe{2, 7, false}, Probe{1, 3, false}, Probe{2, 2, false}}) {
    EXPECT_EQ(r.Contains(p.x, p.y), p.inside) << p.x << "," << p.y;
  }
}

TEST(RegionTest, EmptyRectanglesGiveTheEmptyRegion) {
  for (const PixelRect& rect : {PixelRect{0, 0, 0, 0}, PixelRect{3, 1, 3, 9}, PixelRect{1, 4, 8, 4},
                                PixelRect{5, 5, 2, 9}}) {
    const Region r(rect);
    EXPECT_TRUE(r.Empty());
    EXPECT_EQ(r, Region());
    EXPECT_EQ(r.Bounds(), PixelRect{});
    EXPECT_TRUE(r.Rects().empty());
  }
}

// Touching pieces merge into the fewest rectangles, so equal pixel sets compare equal however they
// were put together.
TEST(RegionTest, TouchingPiecesMerge) {
  struct Case {
    const char* name;
    Region built;
    Region expected;
    std::size_t rects;
  };
  const Case cases[] = {
      {"side by side", Region::Rect(0, 0, 5, 4) | Region::Rect(5, 0, 9, 4),
       Region::Rect(0, 0, 9, 4), 1},
      {"one above the other", Region::Rect(0, 0, 5, 2) | Region::Rect(0, 2, 5, 6),
       Region::Rect(0, 0, 5, 6), 1},
      {"overlapping", Region::Rect(0, 0, 6, 6) | Region::Rect(2, 2, 8, 8),
       Region::Rect(0, 0, 6, 2) | Region::Rect(0, 2, 8, 6) | Region::Rect(2, 6, 8, 8), 3},
      {"contained", Region::Rect(0, 0, 9, 9) | Region::Rect(3, 3, 4, 4), Region::Rect(0, 0, 9, 9),
       1},
      {"gap of one column stays", Region::Rect(0, 0, 2, 1) | Region::Rect(3, 0, 5, 1),
       Region::Rect(3, 0, 5, 1) | Region::Rect(0, 0, 2, 1), 2},
      {"negative coordinates", Region::Rect(-4, -4, 0, 0) | Region::Rect(0, -4, 4, 0),
       Region::Rect(-4, -4, 4, 0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.built, c.expected);
    EXPECT_EQ(c.built.Rects().size(), c.rects);
  }
}

TEST(RegionTest, BuilderJoinsTouchingSpansAndEqualRows) {
  Region::Builder builder;
  builder.AddSpan(1, 0, 2);
  builder.AddSpan(1, 2, 4);
  builder.AddSpan(2, 0, 4);
  builder.AddSpan(3, 1, 1);  // empty span: no row
  builder.AddSpan(5, 0, 1);
  const Region r = builder.Finish();
  EXPECT_EQ(r, Region::Rect(0, 1, 4, 3) | Region::Rect(0, 5, 1, 6));
  EXPECT_EQ(r.Rects(), (std::vector<PixelRect>{{0, 1, 4, 3}, {0, 5, 1, 6}}));
  EXPECT_TRUE(builder.Finish().Empty());  // the builder starts over
}

// Random rectangles on a small grid, checked pixel by pixel against a plain boolean grid.
class RegionGridTest : public ::testing::TestWithParam<unsigned> {
 protected:
  static constexpr int kSize = 24;
  using Grid = std::vector<bool>;

  static PixelRect RandomRect(std::mt19937& random) {
    std::uniform_int_distribution<int> coordinate(-2, kSize + 2);
    int x0 = coordinate(random), x1 = coordinate(random);
    int y0 = coordinate(random), y1 = coordinate(random);
    return PixelRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  }
  // The grid covers -4 .. kSize + 4 on both axes.
  static constexpr int kLow = -4;
  static constexpr int kSpan = kSize + 8;
  static std::size_t Cell(int x, int y) {
    return static_cast<std::size_t>(y - kLow) * kSpan + static_cast<std::size_t>(x - kLow);
  }
  static void Paint(Grid& grid, const PixelRect& rect) {
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) grid[Cell(x, y)] = true;
    }
  }
  static void ExpectSamePixels(const Region& region, const Grid& grid) {
    std::int64_t area = 0;
    PixelRect bounds{kLow + kSpan, kLow + kSpan, kLow, kLow};
    for (int y = kLow; y < kLow + kSpan; ++y) {
      for (int x = kLow; x < kLow + kSpan; ++x) {
        ASSERT_EQ(region.Contains(x, y), grid[Cell(x, y)]) << x << "," << y;
        if (!grid[Cell(x, y)]) continue;
        ++area;
        bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                  std::max(bounds.bottom, y + 1)};
      }
    }
    EXPECT_EQ(region.Area(), area);
    EXPECT_EQ(region.Bounds(), area == 0 ? PixelRect{} : bounds);
    // The rectangles cover the same pixels, each once, banded top to bottom, left to right.
    Grid painted(grid.size(), false);
    const std::vector<PixelRect> rects = region.Rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const PixelRect& r = rects[i];
      ASSERT_FALSE(r.Empty());
      if (i > 0) {
        const PixelRect& p = rects[i - 1];
        const bool sameBand = p.top == r.top && p.bottom == r.bottom && p.right < r.left;
        ASSERT_TRUE(sameBand || p.bottom <= r.top) << "rectangle " << i << " out of order";
      }
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
          ASSERT_FALSE(painted[Cell(x, y)]) << "pixel covered twice";
          painted[Cell(x, y)] = true;
        }
      }
    }
    EXPECT_EQ(painted, grid);
  }
};

TEST_P(RegionGridTest, UnionAndIntersectionMatchThePixels) {
  std::mt19937 random(GetParam());
  std::vector<PixelRect> rects(12);
  for (PixelRect& r : rects) r = RandomRect(random);

  Grid all(kSpan * kSpan, false);
  Region forward;
  for (const PixelRect& r : rects) {
    Paint(all, r);
    forward |= Region(r);
  }
  ExpectSamePixels(forward, all);

  // The order of the unions does not matter, nor does building row by row.
  Region backward;
  for (auto it = rects.rbegin(); it != rects.rend(); ++it) backward = Region(*it) | backward;
  EXPECT_EQ(backward, forward);
  Region::Builder builder;
  for (int y = kLow; y < kLow + kSpan; ++y) {
    for (int x = kLow; x < kLow + kSpan; ++x) {
      if (all[Cell(x, y)]) builder.AddSpan(y, x, x + 1);
    }
  }
  EXPECT_EQ(builder.Finish(), forward);

  // Half the rectangles against the other half.
  Region first, second;
  Grid firstGrid(all.size(), false), secondGrid(all.size(), false);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    (i % 2 == 0 ? first : second) |= Region(rects[i]);
    Paint(i % 2 == 0 ? firstGrid : secondGrid, rects[i]);
  }
  Grid both(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) both[i] = firstGrid[i] && secondGrid[i];
  ExpectSamePixels(first & second, both);
  EXPECT_EQ(first & second, second & first);
  EXPECT_EQ(first & Region(), Region());
  EXPECT_EQ(first | Region(), first);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RegionGridTest, ::testing::Range(1u, 41u));

}  // namespace
