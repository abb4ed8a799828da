// The pictures compiled into the program, and their drawings at twice the size.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/Bitmap.h"
#include "forms/Resources.h"

namespace {

constexpr forms::OleColor kSignboardKey = forms::Rgb(41, 81, 115);

enum class SeeThrough { Transparent, SignboardKey, Nowhere };

bool IsSeeThrough(const forms::Bitmap& picture, int x, int y, SeeThrough rule) {
  switch (rule) {
    case SeeThrough::Transparent:
      return !picture.IsOpaque(x, y);
    case SeeThrough::SignboardKey:
      return picture.At(x, y) == kSignboardKey;
    case SeeThrough::Nowhere:
      break;
  }
  return false;
}

// A window shape is computed from the 1x picture; on a screen of scale 2 it cuts the 2x drawing.
// They agree only if every see-through pixel of the one is a 2 x 2 block of see-through pixels in
// the other, and no other pixel of the 2x drawing is see-through.
TEST(ResourcesTest, WindowPicturesHaveA2xDrawingSeeThroughExactlyWhereThe1xPictureIs) {
  struct Case {
    const char* name;
    SeeThrough rule;
  };
  for (const Case& c : {Case{"setup_background.png", SeeThrough::Transparent},
                        Case{"signboard.png", SeeThrough::SignboardKey},
                        Case{"about_background.png", SeeThrough::Nowhere},
                        Case{"about_image.png", SeeThrough::Nowhere}}) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<const forms::Bitmap> picture = resources::LoadPicture(c.name);
    ASSERT_FALSE(picture->Empty());
    const std::shared_ptr<const forms::Bitmap>& doubled = picture->DoubleSize();
    ASSERT_NE(doubled, nullptr);
    ASSERT_EQ(doubled->Width(), 2 * picture->Width());
    ASSERT_EQ(doubled->Height(), 2 * picture->Height());
    int mismatches = 0;
    for (int y = 0; y < doubled->Height(); ++y) {
      for (int x = 0; x < doubled->Width(); ++x) {
        if (IsSeeThrough(*doubled, x, y, c.rule) != IsSeeThrough(*picture, x / 2, y / 2, c.rule)) {
          ++mismatches;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(ResourcesTest, PicturesWithout2xDrawingsAndMissingPictures) {
  const std::shared_ptr<const forms::Bitmap> icon = resources::LoadPicture("app_icon.png");
  EXPECT_EQ(icon->Width(), 64);
  EXPECT_EQ(icon->DoubleSize(), nullptr);

  const std::shared_ptr<const forms::Bitmap> missing = resources::LoadPicture("nothing.png");
  EXPECT_TRUE(missing->Empty());
  EXPECT_EQ(missing->DoubleSize(), nullptr);
}

// Whatever is drawn on a picture is not in its 2x drawing, which would show the old picture.
TEST(ResourcesTest, DrawingOnAPictureDropsIts2xDrawing) {
  struct Case {
    const char* name;
    void (*draw)(forms::Bitmap&);
  };
  const Case cases[] = {
      {"Set", [](forms::Bitmap& b) { b.Set(1, 1, forms::kBlack); }},
      {"SetTransparent", [](forms::Bitmap& b) { b.SetTransparent(1, 1); }},
      {"DrawLine", [](forms::Bitmap& b) { b.DrawLine(0, 0, 5, 3, forms::kBlack); }},
      {"FillBox", [](forms::Bitmap& b) { b.FillBox(0, 0, 5, 3, forms::kBlack); }},
      {"DrawPicture", [](forms::Bitmap& b) { b.DrawPicture(forms::Bitmap(2, 2), 3, 3); }},
      {"PrintText",
       [](forms::Bitmap& b) {
         forms::TextRun run;
         run.text = "x";
         b.PrintText(run);
       }},
      {"Erase", [](forms::Bitmap& b) { b.Erase(); }},
  };
  for (const Case& c : cases) {
    forms::Bitmap picture = *resources::LoadPicture("about_image.png");
    ASSERT_NE(picture.DoubleSize(), nullptr);
    c.draw(picture);
    EXPECT_EQ(picture.DoubleSize(), nullptr) << c.name;
  }
}

// A picture decoded ahead is the picture decoded when loaded, with its 2x drawing; the decoding
// ahead is used once, and asking for a missing picture ahead changes nothing.
TEST(ResourcesTest, APictureDecodedAheadIsThePictureLoaded) {
  const auto samePixels = [](const forms::Bitmap& a, const forms::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y) {
      for (int x = 0; x < a.Width(); ++x) {
        if (a.IsOpaque(x, y) != b.IsOpaque(x, y) || a.At(x, y) != b.At(x, y)) return false;
      }
    }
    return true;
  };
  const std::shared_ptr<const forms::Bitmap> direct = resources::LoadPicture("signboard.png");
  resources::DecodeAhead("signboard.png");
  resources::DecodeAhead("signboard.png");
  const std::shared_ptr<const forms::Bitmap> ahead = resources::LoadPicture("signboard.png");
  EXPECT_FALSE(ahead->Empty());
  EXPECT_TRUE(samePixels(*ahead, *direct));
  ASSERT_NE(ahead->DoubleSize(), nullptr);
  EXPECT_TRUE(samePixels(*ahead->DoubleSize(), *direct->DoubleSize()));
  EXPECT_TRUE(samePixels(*resources::LoadPicture("signboard.png"), *direct));

  resources::DecodeAhead("nothing.png");
  EXPECT_TRUE(resources::LoadPicture("nothing.png")->Empty());
}

}  // namespace
