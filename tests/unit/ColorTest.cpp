// Stored colour values: plain colours are themselves, and the desktop's colours are looked up by
// the number they are stored with.
#include <gtest/gtest.h>

#include <optional>

#include "forms/Color.h"
#include "forms/Runtime.h"
#include "platform/sim/SimPlatform.h"

namespace {

class ColorTest : public ::testing::Test {
 protected:
  void SetUp() override { forms::SetPlatform(&sim_); }
  void TearDown() override { forms::SetPlatform(nullptr); }
  sim::SimPlatform sim_;
};

TEST_F(ColorTest, StoredValuesTranslateByTheirNumber) {
  struct Case {
    const char* what;
    forms::OleColor stored;
    std::optional<forms::OleColor> expected;
  };
  // The headless desktop's button face is (240, 240, 240), its highlight (0, 120, 215).
  const Case cases[] = {
      {"a plain colour is itself", forms::Rgb(1, 2, 3), forms::Rgb(1, 2, 3)},
      {"15 is the button face", 0x8000000Fu, forms::Rgb(240, 240, 240)},
      {"13 is the highlight", 0x8000000Du, forms::Rgb(0, 120, 215)},
      {"the program's own constants", forms::kColorButtonFace, forms::Rgb(240, 240, 240)},
      {"25 names no colour", 0x80000019u, std::nullopt},
      {"past the last number (30)", 0x8000001Fu, std::nullopt},
      {"bits above the number", 0x80010008u, std::nullopt},
      {"another top byte", 0x01000000u, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(forms::TranslateColor(c.stored), c.expected);
  }
  EXPECT_EQ(forms::DrawnColor(0x80000019u), forms::kBlack);
}

}  // namespace
