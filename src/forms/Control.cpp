#include "forms/Control.h"

#include "forms/Form.h"
#include "forms/Platform.h"

namespace forms {

Control::Control(Form& owner, std::string name) : owner_(owner), name_(std::move(name)) {
  owner_.AddControl(*this);
}

void Control::Changed() {
  owner_.ControlChanged(*this);
}

void Control::Move(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed();
}

void Control::SetFont(const Font& font) {
  font_ = font;
  FontChanged();
  Changed();
}

void Control::SetForeColor(OleColor color) {
  if (foreColor_ == color) return;
  foreColor_ = color;
  Changed();
}

void Label::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  Fit();
  Changed();
}

void Label::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  Fit();
  Changed();
}

void Label::SetAlignment(Alignment alignment) {
  alignment_ = alignment;
  Changed();
}

void Label::SetBackTransparent(bool transparent) {
  backTransparent_ = transparent;
  Changed();
}

void Label::SetOutline(std::optional<OleColor> color) {
  if (outline_ == color) return;
  outline_ = color;
  Fit();
  Changed();
}

void Label::Fit() {
  if (!autoSize_) return;
  const TextExtent extent = GetPlatform().MeasureText(GetFont(), caption_);
  const ScreenMetrics screen = GetPlatform().Screen();
  const int ring = outline_ ? 2 * kOutlinePixels : 0;
  Move(Left(), Top(), (extent.width + ring) * screen.twipsPerPixelX,
       (extent.height + ring) * screen.twipsPerPixelY);
}

void TextBox::SetText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  Changed();
}

void TextBox::SetBackColor(OleColor color) {
  backColor_ = color;
  Changed();
}

void TextBox::SetAlignment(Alignment alignment) {
  alignment_ = alignment;
  Changed();
}

void TextBox::SetMultiLine(bool multiLine) {
  multiLine_ = multiLine;
  Changed();
}

void TextBox::SetFocus() {
  Parent().SetFocusControl(this);
}

void CommandButton::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  Changed();
}

void CommandButton::Click() {
  if (onClick) onClick();
}

}  // namespace forms
