// SkinButton's colour schemes and colour arithmetic.
#include <gtest/gtest.h>

#include "SkinButtonHost.h"
#include "skinbutton/SkinButton.h"

namespace {

using forms::OleColor;

class SkinButtonColorTest : public skinbutton_test::SkinButtonFixture {
 protected:
  void SetUp() override { LoadButton(); }
};

TEST_F(SkinButtonColorTest, BlendColorsTruncatesTowardZeroAndClampsThePercentage) {
  struct Case {
    OleColor color1;
    OleColor color2;
    std::int32_t percentage;
    OleColor blend;
  };
  const Case cases[] = {
      {0xE99950, 0xFFEDB0, 85, 0xFBE0A1},
      {0x000000, 0xFFFFFF, 50, 0x7F7F7F},  // rising channels move the full way
      {0xFFFFFF, 0x000000, 50, 0x808080},  // falling ones a little less
      {0x102030, 0xA0B0C0, 150, 0xA0B0C0},
      {0x102030, 0xA0B0C0, -5, 0x102030},
      {0x102030, 0xA0B0C0, 0, 0x102030},
      {0x102030, 0xA0B0C0, 100, 0xA0B0C0},
      // System colours come back resolved; a colour that cannot be translated is black.
      {forms::kColorHighlight, 0x000000, 0, forms::Rgb(0, 120, 215)},
      {0x80000050, 0xFFFFFF, 0, 0x000000},
      {0x01FFFFFF, 0xFFFFFF, 0, 0x000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << c.color1 << " " << c.color2 << std::dec << " " << c.percentage);
    EXPECT_EQ(Button().BlendColors(c.color1, c.color2, c.percentage), c.blend);
  }
}

TEST_F(SkinButtonColorTest, GetRGBSplitsTranslatedColours) {
  struct Case {
    OleColor color;
    std::int32_t r, g, b;
  };
  const Case cases[] = {
      {0x00FF8040, 0x40, 0x80, 0xFF},
      {forms::kColorHighlight, 0, 120, 215},
      {forms::kColorButtonFace, 240, 240, 240},
      {0x8000001F, 0, 0, 0},  // no such system colour
      {0xFF000000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.color);
    const skinbutton::RgbChannels channels = Button().GetRGB(c.color);
    EXPECT_EQ(channels.red, c.r);
    EXPECT_EQ(channels.green, c.g);
    EXPECT_EQ(channels.blue, c.b);
  }
}

TEST_F(SkinButtonColorTest, EachSchemeSetsItsFourColours) {
  struct Row {
    skinbutton::ColorPreset scheme;
    OleColor up, hover, down, bright;
  };
  const Row rows[] = {
      {skinbutton::ColorPreset::Blue, 0xD06720, 0xE99950, 0xA06710, 0xFFEDB0},
      {skinbutton::ColorPreset::Steel, 0xD09060, 0xE06000, 0xA98050, 0xFFFAFA},
      {skinbutton::ColorPreset::Navy, 0x800000, 0xA00000, 0xF00000, 0xFF0000},
      {skinbutton::ColorPreset::Red, 0x000080, 0x0000A0, 0x0000F0, 0x0000FF},
      {skinbutton::ColorPreset::Green, 0x008000, 0x00A000, 0x00C000, 0x00FF00},
      {skinbutton::ColorPreset::Olive, 0x008080, 0x00A0A0, 0x00C0C0, 0x00FFFF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.scheme));
    Button().SetColorScheme(row.scheme);
    EXPECT_EQ(Button().ColorScheme(), row.scheme);
    EXPECT_EQ(Button().ColorButtonUp(), row.up);
    EXPECT_EQ(Button().ColorButtonHover(), row.hover);
    EXPECT_EQ(Button().ColorButtonDown(), row.down);
    EXPECT_EQ(Button().ColorBright(), row.bright);
  }
  Button().SetColorBright(0x010203);
  EXPECT_EQ(Button().ColorScheme(), skinbutton::ColorPreset::Custom);
}

TEST(ClampTest, LowWinsOverHigh) {
  EXPECT_EQ(skinbutton::Clamp(-5, 0, 100), 0);
  EXPECT_EQ(skinbutton::Clamp(150, 0, 100), 100);
  EXPECT_EQ(skinbutton::Clamp(50, 0, 100), 50);
  EXPECT_EQ(skinbutton::Clamp(14, 0, 0), 0);
  EXPECT_EQ(skinbutton::Clamp(7, 5, 2), 2);  // not below lo, so the smaller of v and hi
  EXPECT_EQ(skinbutton::Clamp(1, 5, 2), 5);
}

}  // namespace
