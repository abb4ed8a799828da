// The redraw frame around the bodies: where caption and picture go for each alignment and look,
// what the published picture holds, and the styles without a body.
//
// The headless backend's metrics: the setup window's font (9 pt) gives cells 15 pixels high and
// 6 pixels per ASCII character, so "cmdTest" measures 42 x 15.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SkinButtonHost.h"
#include "forms/Bitmap.h"
#include "skinbutton/SkinButton.h"

namespace {

using forms::Bitmap;
using forms::OleColor;
using forms::Rgb;
using skinbutton::VisualState;

constexpr OleColor kPictureColor = Rgb(9, 8, 7);

class SkinButtonPaintCaptionTest : public skinbutton_test::SkinButtonFixture {
 protected:
  void SetUp() override { LoadButton(); }

  const Bitmap& Shown() { return *Button().DisplayedImage(); }
  const forms::TextRun& Caption() {
    EXPECT_EQ(Shown().TextRuns().size(), 1u);
    return Shown().TextRuns().front();
  }
  // Where the picture's top-left pixel landed: the one picture pixel with none above or left.
  std::pair<int, int> PictureCorner() {
    const Bitmap& shown = Shown();
    for (int y = 0; y < shown.Height(); ++y) {
      for (int x = 0; x < shown.Width(); ++x) {
        if (shown.IsOpaque(x, y) && shown.At(x, y) == kPictureColor) return {x, y};
      }
    }
    return {-100, -100};
  }
};

TEST_F(SkinButtonPaintCaptionTest, CaptionAndPicturePlacedByAlignmentAndLook) {
  // 93 x 29, style 6 (margin = corner radius 9), a 10 x 6 picture, caption 42 x 15.
  struct Case {
    std::int32_t alignment;
    bool picture;
    int captionX, captionY;
    int pictureX, pictureY;
  };
  const Case cases[] = {
      // Without a picture every arrangement centres the caption.
      {0, false, 25, 7, 0, 0},
      {1, false, 25, 7, 0, 0},
      {2, false, 25, 7, 0, 0},
      {3, false, 25, 7, 0, 0},
      // Picture above: ((93 - 10) \ 2 + 1, (29 - 21) \ 2); caption at |3 + 14 - 7|.
      {0, true, 25, 10, 42, 4},
      // Caption above: ((93 - 10) \ 2, (29 + 9) \ 2); caption at |14 - 21 \ 2|.
      {1, true, 25, 4, 41, 19},
      // Left and right: the margin from the edge, the caption still centred on the control.
      {2, true, 25, 7, 9, 11},
      {3, true, 25, 7, 74, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("alignment " + std::to_string(c.alignment) + (c.picture ? " with" : " without") +
                 " picture");
    Button().SetPicture(c.picture ? std::make_shared<Bitmap>(10, 6, kPictureColor) : nullptr);
    Button().SetPictureAlignment(static_cast<skinbutton::PicturePlacement>(c.alignment));
    // Pressed moves both one pixel right and down; Checked does not, also when the property
    // forces it.
    struct Look {
      VisualState state;
      bool checkedProperty;
      int shift;
    };
    for (const Look& look :
         {Look{VisualState::Normal, false, 0}, Look{VisualState::Pressed, false, 1},
          Look{VisualState::Hover, false, 0}, Look{VisualState::Checked, false, 0},
          Look{VisualState::Pressed, true, 0}}) {
      SCOPED_TRACE(std::string(skinbutton_test::LookName(look.state)) +
                   (look.checkedProperty ? " while Checked" : ""));
      Button().SetChecked(look.checkedProperty);
      Button().Redraw(look.state);
      EXPECT_EQ(Caption().x, c.captionX + look.shift);
      EXPECT_EQ(Caption().y, c.captionY + look.shift);
      EXPECT_EQ(Caption().text, "cmdTest");
      if (c.picture) {
        EXPECT_EQ(PictureCorner(),
                  std::make_pair(c.pictureX + look.shift, c.pictureY + look.shift));
      }
    }
    Button().SetChecked(false);
  }
}

TEST_F(SkinButtonPaintCaptionTest, CaptionLargerThanTheControlStartsInside) {
  // Half the caption is subtracted from half the control, and the distance taken: a caption 120
  // pixels wide on 93 starts at |46 - 60| = 14, one 15 high on a control 10 high at |5 - 7| = 2.
  Button().SetCaption(std::string(20, 'W'));
  EXPECT_EQ(Caption().x, 14);
  EXPECT_EQ(Caption().y, 7);
  Button().Move(0, 0, 93 * 15, 10 * 15);
  EXPECT_EQ(Caption().x, 14);
  EXPECT_EQ(Caption().y, 2);
}

TEST_F(SkinButtonPaintCaptionTest, PictureMarginIsTheCornerRadiusOrEight) {
  // A new button (style 0, radius 0) puts a left picture 8 pixels in; after style 3 the radius
  // stays 12 also in style 0, and the picture follows it.
  skinbutton_test::ButtonHost host;
  skinbutton::SkinButton& b = host.button;
  b.InitNew();
  b.SetPicture(std::make_shared<Bitmap>(4, 4, kPictureColor));
  b.SetPictureAlignment(skinbutton::PicturePlacement::Left);
  const auto left = [&b] {
    const Bitmap& shown = *b.DisplayedImage();
    for (int x = 0; x < shown.Width(); ++x) {
      if (shown.At(x, 12) == kPictureColor) return x;
    }
    return -1;
  };
  EXPECT_EQ(left(), 8);
  b.SetStyle(skinbutton::ButtonStyle::GlossTile);
  EXPECT_EQ(left(), 12);
  b.SetStyle(skinbutton::ButtonStyle::Framed);
  EXPECT_EQ(b.CornerRadius(), 12);
  EXPECT_EQ(left(), 12);
  // On the right: W - M - pw.
  b.SetPictureAlignment(skinbutton::PicturePlacement::Right);
  EXPECT_EQ(left(), 93 - 12 - 4);
  b.Terminate();
}

TEST_F(SkinButtonPaintCaptionTest, PictureCoversTheCaptionWhereTheyOverlap) {
  // A 30 x 20 picture at the left (9, 4) overlaps the caption at (25, 7): those pixels are the
  // picture's, and the caption's run does not show on them.
  Button().SetPicture(std::make_shared<Bitmap>(30, 20, kPictureColor));
  Button().SetPictureAlignment(skinbutton::PicturePlacement::Left);
  EXPECT_EQ(Caption().x, 25);
  EXPECT_EQ(Caption().covered, forms::Region::Rect(9, 4, 39, 24));
  EXPECT_EQ(Shown().At(30, 10), kPictureColor);
}

TEST_F(SkinButtonPaintCaptionTest, CaptionUsesTheCanvasFontAndForeColor) {
  forms::Font font;
  font.name = "Tahoma";
  font.bold = true;
  Button().SetFont(font);
  Button().SetForeColor(forms::kColorWindowText);
  EXPECT_EQ(Caption().font, font);
  EXPECT_EQ(Caption().color, forms::DrawnColor(forms::kColorWindowText));
  // Bold adds a pixel per character in the headless metrics: 7 x 7 = 49 wide.
  EXPECT_EQ(Caption().x, 46 - 49 / 2);
  // An empty caption prints nothing.
  Button().SetCaption("");
  EXPECT_TRUE(Shown().TextRuns().empty());
}

TEST_F(SkinButtonPaintCaptionTest, PublishedPictureIsASnapshot) {
  // After a redraw the canvas is empty again (same size); the published picture keeps the body and
  // the caption, and a later redraw publishes a new picture without touching the old one.
  Button().Redraw(VisualState::Normal);
  const std::shared_ptr<const Bitmap> normal = Button().DisplayedImage();
  const skinbutton::Canvas& canvas = Button().Surface();
  EXPECT_EQ(canvas.ScaleWidth(), 93);
  EXPECT_EQ(canvas.ScaleHeight(), 29);
  EXPECT_TRUE(canvas.Image().TextRuns().empty());
  for (int y = 0; y < 29; ++y) {
    for (int x = 0; x < 93; ++x) ASSERT_FALSE(canvas.Image().IsOpaque(x, y));
  }
  const Bitmap kept = *normal;
  Button().Redraw(VisualState::Hover);
  EXPECT_NE(Button().DisplayedImage(), normal);
  EXPECT_EQ(*normal, kept);
  EXPECT_NE(Button().DisplayedImage()->At(46, 14), normal->At(46, 14));
}

TEST_F(SkinButtonPaintCaptionTest, StylesWithoutABodyShowOnlyCaptionAndPicture) {
  // Style 7 (and any other unknown style): a rectangular window, no body pixels, the caption and a
  // 2 x 2 picture at ((93 - 2) \ 2 + 1, (29 - (2 + 15)) \ 2) = (46, 6).
  Button().SetPicture(std::make_shared<Bitmap>(2, 2, kPictureColor));
  for (std::int32_t style : {7, 100, -1}) {
    Button().SetStyle(static_cast<skinbutton::ButtonStyle>(style));
    EXPECT_FALSE(Button().WindowRegion().has_value());
    const Bitmap& shown = Shown();
    int opaque = 0;
    for (int y = 0; y < shown.Height(); ++y) {
      for (int x = 0; x < shown.Width(); ++x) opaque += shown.IsOpaque(x, y) ? 1 : 0;
    }
    EXPECT_EQ(opaque, 4) << style;
    EXPECT_EQ(PictureCorner(), std::make_pair(46, 6));
    EXPECT_EQ(Caption().x, 25);
  }
}

TEST_F(SkinButtonPaintCaptionTest, UnknownAlignmentPrintsWhereTheCanvasPositionWasLeft) {
  // An alignment outside 0..3 sets no position: the caption goes where the canvas's current
  // position is. Style 0 ends its frame with the line to (0, 2). Without a body nothing moves it
  // but printing, which ends its line, so each redraw prints one line (15 pixels) lower.
  Button().SetStyle(skinbutton::ButtonStyle::Framed);
  Button().SetPictureAlignment(static_cast<skinbutton::PicturePlacement>(4));
  Button().Redraw(VisualState::Normal);
  EXPECT_EQ(Caption().x, 0);
  EXPECT_EQ(Caption().y, 2);
  Button().Redraw(VisualState::Pressed);
  EXPECT_EQ(Caption().x, 1);
  EXPECT_EQ(Caption().y, 3);

  Button().SetStyle(static_cast<skinbutton::ButtonStyle>(7));
  const int y = Caption().y;
  Button().Redraw(VisualState::Normal);
  EXPECT_EQ(Caption().x, 0);
  EXPECT_EQ(Caption().y, y + 15);
}

}  // namespace
