// The pictures compiled into the program, their drawings at twice the size, and the pages it
// serves to a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <span>
#include <string>
#include <string_view>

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

std::string TextOf(std::span<const unsigned char> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The phone's pages are served from the program's own bytes, whole: a page with its Chinese
// texts declared as UTF-8, ending where the file ends, and asking for nothing from elsewhere
// (a phone in a lecture hall may have no way out to the internet), their one script too.
TEST(ResourcesTest, ThePhonePagesAreEmbeddedWhole) {
  for (const char* name : {"view.html", "control.html"}) {
    SCOPED_TRACE(name);
    const std::string page = Lowered(TextOf(resources::Find(name)));
    ASSERT_FALSE(page.empty());
    EXPECT_TRUE(page.starts_with("<!doctype html>"));
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    const std::string_view end =
        std::string_view(page).substr(0, page.find_last_not_of(" \r\n") + 1);
    EXPECT_TRUE(end.ends_with("</html>"));
    EXPECT_EQ(page.find("://"), std::string::npos);
    EXPECT_NE(page.find("<script src=\"/timer.js\"></script>"), std::string::npos);
  }
  // Their shared script, found on this server too.
  const std::string script = TextOf(resources::Find("timer.js"));
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(script.find("://"), std::string::npos);
  EXPECT_NE(script.find("/events"), std::string::npos);
  // Only the control page sends commands.
  EXPECT_NE(TextOf(resources::Find("control.html")).find("Bearer "), std::string::npos);
  EXPECT_EQ(TextOf(resources::Find("view.html")).find("/api/"), std::string::npos);
  EXPECT_EQ(script.find("/api/"), std::string::npos);
}

// The help pages lie beside the program as files; they are not compiled in.
TEST(ResourcesTest, TheHelpPagesAreNotEmbedded) {
  EXPECT_TRUE(resources::Find("help.html").empty());
  EXPECT_TRUE(resources::Find("about.html").empty());
}

}  // namespace
