// The label layout every backend draws by: wrapping, the ring an outline keeps free, and the
// offsets its stamps cover.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/LabelLayout.h"
#include "forms/Runtime.h"
#include "platform/sim/SimPlatform.h"

namespace {

TEST(LabelLayoutTest, FixedLabelsWrapAndOutlinedOnesKeepARing) {
  sim::SimPlatform platform;
  forms::SetPlatform(&platform);
  const struct {
    const char* what;
    bool autoSize;
    bool outlined;
    bool wraps;
    int ring;
  } cases[] = {
      {"fixed", false, false, true, 0},
      {"auto-sized", true, false, false, 0},
      {"fixed, outlined", false, true, true, forms::kOutlinePixels},
      {"auto-sized, outlined", true, true, false, forms::kOutlinePixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    forms::Form form("form");
    forms::Label label(form, "label");
    label.SetCaption("剩余\r\n时间");
    label.SetAlignment(forms::Alignment::Center);
    label.SetAutoSize(c.autoSize);
    if (c.outlined) label.SetOutline(forms::kBlack);
    const forms::LabelLayout layout = forms::LayOutLabel(label);
    EXPECT_EQ(layout.text, "剩余\n时间");
    EXPECT_EQ(layout.alignment, forms::Alignment::Center);
    EXPECT_EQ(layout.wraps, c.wraps);
    EXPECT_EQ(layout.outline.has_value(), c.outlined);
    EXPECT_EQ(layout.ring, c.ring);
  }
  forms::SetPlatform(nullptr);
}

// The stamps as a picture of the square around the text's place ('o'): '#' where the text is
// stamped.
std::vector<std::string> Picture(int ring) {
  const int side = 2 * ring + 1;
  std::vector<std::string> rows(static_cast<std::size_t>(side), std::string(side, '.'));
  rows[ring][ring] = 'o';
  for (const forms::PixelOffset& stamp : forms::OutlineStamps(ring)) {
    char& pixel = rows[stamp.dy + ring][stamp.dx + ring];
    EXPECT_EQ(pixel, '.') << "stamped twice at " << stamp.dx << "," << stamp.dy;
    pixel = '#';
  }
  return rows;
}

TEST(LabelLayoutTest, TheOutlineStampsFillARoundedRing) {
  EXPECT_TRUE(forms::OutlineStamps(0).empty());
  EXPECT_EQ(Picture(1), (std::vector<std::string>{"###", "#o#", "###"}));
  EXPECT_EQ(Picture(2), (std::vector<std::string>{".###.", "#####", "##o##", "#####", ".###."}));
  // At 150 % a ring of 2 is 3 device pixels.
  EXPECT_EQ(Picture(3), (std::vector<std::string>{"..###..", ".#####.", "#######", "###o###",
                                                  "#######", ".#####.", "..###.."}));
}

}  // namespace
