// The hidden picture surface a SkinButton paints on and publishes snapshots of (its Picture1).
//
// It keeps what is drawn on it until it is cleared, has a current position where printing starts
// and where each drawing operation leaves it, and a font and text colour for printing. Text is
// measured by the platform's text service and printed as a text run on the image (Bitmap.h): the
// core never rasterises glyphs. Colours given to the drawing operations are plain colours.
#pragma once

#include <string_view>

#include "forms/Bitmap.h"
#include "forms/Color.h"
#include "forms/Font.h"
#include "forms/Platform.h"

namespace skinbutton {

class Canvas {
 public:
  const forms::Bitmap& Image() const { return image_; }
  // For per-pixel painting; writes outside the image are the caller's to avoid (or use SetPixel).
  forms::Bitmap& Image() { return image_; }
  int ScaleWidth() const { return image_.Width(); }
  int ScaleHeight() const { return image_.Height(); }

  // A cleared picture of the new size.
  void Resize(int width, int height);
  // The empty picture: every pixel transparent and no text. Size, current position, font and
  // text colour stay.
  void Clear() { image_.Erase(); }

  const forms::Font& GetFont() const { return font_; }
  void SetFont(const forms::Font& font) { font_ = font; }
  // The text colour; may be a system colour, resolved when text is printed.
  forms::OleColor ForeColor() const { return foreColor_; }
  void SetForeColor(forms::OleColor color) { foreColor_ = color; }

  int CurrentX() const { return currentX_; }
  int CurrentY() const { return currentY_; }
  void SetCurrentX(int x) { currentX_ = x; }
  void SetCurrentY(int y) { currentY_ = y; }

  // Drawing clips to the image and draws both end points (or corners) it is given; afterwards the
  // current position is the last point named.
  void Line(int x1, int y1, int x2, int y2, forms::OleColor color);
  void BoxFill(int x1, int y1, int x2, int y2, forms::OleColor color);
  void PSet(int x, int y, forms::OleColor color);

  // Size of `text` in the canvas font, in pixels.
  forms::TextExtent MeasureText(std::string_view text) const;
  int TextWidth(std::string_view text) const { return MeasureText(text).width; }
  int TextHeight(std::string_view text) const { return MeasureText(text).height; }

  // Prints `text` with the top-left of its cell at the current position, transparent, in the
  // canvas font and text colour (a colour that cannot be resolved prints black); then, as a
  // print statement ends its line, moves the current position to the start of the next line:
  // x 0, y one text height further down. Empty text draws nothing but still ends the line.
  void Print(std::string_view text);

 private:
  forms::Bitmap image_;
  forms::Font font_;
  forms::OleColor foreColor_ = forms::kBlack;
  int currentX_ = 0;
  int currentY_ = 0;
};

}  // namespace skinbutton
