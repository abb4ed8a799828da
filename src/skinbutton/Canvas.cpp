#include "skinbutton/Canvas.h"

#include <string>

namespace skinbutton {

void Canvas::Resize(int width, int height) {
  image_ = forms::Bitmap(width, height);
  image_.Erase();
}

void Canvas::Line(int x1, int y1, int x2, int y2, forms::OleColor color) {
  image_.DrawLine(x1, y1, x2, y2, color);
  currentX_ = x2;
  currentY_ = y2;
}

void Canvas::BoxFill(int x1, int y1, int x2, int y2, forms::OleColor color) {
  image_.FillBox(x1, y1, x2, y2, color);
  currentX_ = x2;
  currentY_ = y2;
}

void Canvas::PSet(int x, int y, forms::OleColor color) {
  image_.SetPixel(x, y, color);
  currentX_ = x;
  currentY_ = y;
}

forms::TextExtent Canvas::MeasureText(std::string_view text) const {
  return forms::GetPlatform().MeasureText(font_, text);
}

void Canvas::Print(std::string_view text) {
  if (!text.empty()) {
    forms::TextRun run;
    run.x = currentX_;
    run.y = currentY_;
    run.text = std::string(text);
    run.font = font_;
    run.color = forms::TranslateColor(foreColor_).value_or(forms::kBlack);
    image_.PrintText(std::move(run));
  }
  currentX_ = 0;
  currentY_ += TextHeight(text);
}

}  // namespace skinbutton
