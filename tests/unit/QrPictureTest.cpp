// The phone links' QR codes as pictures: the generator's modules drawn as whole-pixel squares
// inside a white quiet zone, the right way round, as large as the box allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/Bitmap.h"
#include "qrcodegen.hpp"
#include "tray/QrPicture.h"

namespace {

using tray::kQuietZoneModules;
using tray::ModulePixels;
using tray::QrPicture;

// The modules of a picture read back at their places: true for dark. Fails the test (and gives
// nothing) when a module's square is not all one colour, or a pixel is neither black nor white.
std::vector<std::vector<bool>> ModulesOf(const forms::Bitmap& picture, int scale) {
  const int modules = picture.Width() / scale;
  std::vector<std::vector<bool>> read(modules, std::vector<bool>(modules));
  for (int y = 0; y < modules; ++y) {
    for (int x = 0; x < modules; ++x) {
      const forms::OleColor corner = picture.At(x * scale, y * scale);
      EXPECT_TRUE(corner == forms::kBlack || corner == forms::kWhite) << x << ", " << y;
      for (int py = y * scale; py < (y + 1) * scale; ++py) {
        for (int px = x * scale; px < (x + 1) * scale; ++px) {
          if (picture.At(px, py) != corner || !picture.IsOpaque(px, py)) {
            ADD_FAILURE() << "module " << x << ", " << y << " is not one square of one colour";
            return {};
          }
        }
      }
      read[y][x] = corner == forms::kBlack;
    }
  }
  return read;
}

// A finder pattern's 7 x 7 modules from (left, top): a dark ring, a light ring, a dark 3 x 3 core.
bool FinderAt(const std::vector<std::vector<bool>>& modules, int left, int top) {
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
      if (modules[top + y][left + x] != (ring != 2)) return false;
    }
  }
  return true;
}

TEST(QrPictureTest, DrawsTheGeneratorsModulesAsWholePixelSquaresInAQuietZone) {
  struct Case {
    std::string text;
    int side;
  };
  const std::vector<Case> cases = {
      // A view link as the options dialog shows it: 29 modules, 4 pixels each in the dialog's box.
      {"http://192.168.100.200:8765/v/AbCdEfGhIjKlMnOpQrStUv", 148},
      {"http://10.0.0.2:65535/c/0123456789-_abcdefghij", 148},
      // Digits only (the generator's numeric mode), in a box of odd size.
      {"31415926535897932384626433832795", 101},
      // UTF-8 beyond ASCII, one module's side barely fitting.
      {"手机查看", 29},
      // A long administrator-made token: a larger code, 1 pixel a module when the box is small.
      {"http://192.168.1.5:8765/v/" + std::string(300, 'x'), 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const qrcodegen::QrCode code =
        qrcodegen::QrCode::encodeText(c.text.c_str(), qrcodegen::QrCode::Ecc::LOW);
    const int size = code.getSize();
    const int scale = ModulePixels(size, c.side);
    const forms::Bitmap picture = QrPicture(c.text, c.side);
    ASSERT_EQ(picture.Width(), (size + 2 * kQuietZoneModules) * scale);
    ASSERT_EQ(picture.Height(), picture.Width());
    EXPECT_TRUE(picture.TextRuns().empty());
    const std::vector<std::vector<bool>> modules = ModulesOf(picture, scale);
    ASSERT_FALSE(modules.empty());
    // The quiet zone is white all round; inside it, the generator's modules at their places.
    const int q = kQuietZoneModules;
    for (int y = 0; y < size + 2 * q; ++y) {
      for (int x = 0; x < size + 2 * q; ++x) {
        const bool inside = x >= q && y >= q && x < size + q && y < size + q;
        const bool expected = inside && code.getModule(x - q, y - q);
        ASSERT_EQ(modules[y][x], expected) << "module " << x << ", " << y;
      }
    }
    // The right way round, not mirrored or turned: finder patterns at the top left, top right and
    // bottom left only, and the one module that is dark in every code just above the bottom-left
    // finder's separator, beside the format bits.
    EXPECT_TRUE(FinderAt(modules, q, q));
    EXPECT_TRUE(FinderAt(modules, q + size - 7, q));
    EXPECT_TRUE(FinderAt(modules, q, q + size - 7));
    EXPECT_FALSE(FinderAt(modules, q + size - 7, q + size - 7));
    EXPECT_TRUE(modules[q + size - 8][q + 8]);
  }
}

TEST(QrPictureTest, ModulesAreAsLargeAsTheBoxAllowsAndAtLeastOnePixel) {
  struct Case {
    int modules;
    int side;
    int pixels;
  };
  const Case cases[] = {
      {29, 148, 4},   // 37 modules with the quiet zone fill 148 pixels exactly
      {29, 147, 3},   // one pixel short: a size smaller
      {33, 148, 3},   // 41 modules: 123 pixels, the rest of the box stays free
      {21, 29, 1},    // the smallest code, quiet zone included, in exactly its modules
      {21, 28, 1},    // a box too small still gives one pixel a module (the picture overflows)
      {177, 0, 1},    // the largest code in no box at all
      {21, 290, 10},  // a large box: ten pixels a module
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModulePixels(c.modules, c.side), c.pixels) << c.modules << " in " << c.side;
    const int width = (c.modules + 2 * kQuietZoneModules) * c.pixels;
    if (c.side >= c.modules + 2 * kQuietZoneModules) {
      // The largest that fits: one pixel more a module would not.
      EXPECT_LE(width, c.side);
      EXPECT_GT(width + c.modules + 2 * kQuietZoneModules, c.side);
    }
  }
}

TEST(QrPictureTest, NothingToShowGivesNoPicture) {
  EXPECT_TRUE(QrPicture("", 148).Empty());
  // More than a QR code holds at all (2953 bytes at the lowest level of error correction).
  EXPECT_TRUE(QrPicture(std::string(2954, 'a'), 148).Empty());
  EXPECT_FALSE(QrPicture(std::string(2953, 'a'), 148).Empty());
}

}  // namespace
