// Controls that live on a form. Positions and sizes are twips relative to the form's client
// area. Labels are drawn by the form's window; text boxes and buttons are windows of their own in
// a backend. Every change tells the form, which tells its window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "forms/Color.h"
#include "forms/Font.h"

namespace forms {

class Form;

enum class ControlKind {
  Label,
  TextBox,
  CommandButton,
  UserControl,
  Frame,
  Image,
  CheckBox,
  ComboBox
};
enum class Alignment { Left = 0, Right = 1, Center = 2 };
// Scroll bars of a multi-line text box.
enum class ScrollBars { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

// Mouse buttons as the handlers receive them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

// Shift states as handlers receive them.
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;

// A key went down or came up.
enum class KeyEventType { Down, Up };

// The keys the forms act on; every other key reaches a control as Other.
enum class Key { Other, Tab, Enter, Escape, Space };
// The key's name as a person reads it in a log.
constexpr std::string_view KeyName(Key key) {
  switch (key) {
    case Key::Tab:
      return "Tab";
    case Key::Enter:
      return "Enter";
    case Key::Escape:
      return "Escape";
    case Key::Space:
      return "Space";
    case Key::Other:
      break;
  }
  return "Other";
}

using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

class Control {
 public:
  Control(Form& owner, std::string name);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual ControlKind Kind() const = 0;
  const std::string& Name() const { return name_; }
  Form& Parent() const { return owner_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Move(int left, int top, int width, int height);
  void Move(int left, int top) { Move(left, top, width_, height_); }
  void SetWidth(int width) { Move(left_, top_, width, height_); }
  void SetHeight(int height) { Move(left_, top_, width_, height); }
  bool Contains(float x, float y) const {
    return x >= left_ && y >= top_ && x < left_ + width_ && y < top_ + height_;
  }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font);
  OleColor ForeColor() const { return foreColor_; }
  void SetForeColor(OleColor color);
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int index) { tabIndex_ = index; }
  // Whether the control can have the keyboard focus (then, while visible, the Tab key visits it).
  virtual bool TakesFocus() const { return false; }

  // Mouse events; coordinates in twips relative to the control.
  MouseHandler onMouseDown;
  MouseHandler onMouseMove;
  MouseHandler onMouseUp;
  std::function<void()> onClick;

 protected:
  void Changed();
  virtual void FontChanged() {}

 private:
  Form& owner_;
  std::string name_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  Font font_;
  OleColor foreColor_ = kBlack;
  int tabIndex_ = 0;
};

// How far a label's outline reaches beyond its text's strokes.
constexpr int kOutlinePixels = 2;

class Label : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::Label; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool AutoSize() const { return autoSize_; }
  // Turning auto-size on fits the label to its text at once, as every later caption change does.
  void SetAutoSize(bool autoSize);
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment);
  bool BackTransparent() const { return backTransparent_; }
  void SetBackTransparent(bool transparent);
  // A ring of kOutlinePixels around every stroke of the text, in this colour; an auto-sized label
  // grows by the ring on each side, and its text moves in by the same amount.
  std::optional<OleColor> Outline() const { return outline_; }
  void SetOutline(std::optional<OleColor> color);

 protected:
  void FontChanged() override { Fit(); }

 private:
  void Fit();

  std::string caption_;
  bool autoSize_ = false;
  Alignment alignment_ = Alignment::Left;
  bool backTransparent_ = false;
  std::optional<OleColor> outline_;
};

class TextBox : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::TextBox; }
  bool TakesFocus() const override { return true; }

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  OleColor BackColor() const { return backColor_; }
  void SetBackColor(OleColor color);
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment);
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool multiLine);
  // Which scroll bars a multi-line box shows; a box with no horizontal bar wraps its lines.
  ScrollBars GetScrollBars() const { return scrollBars_; }
  void SetScrollBars(ScrollBars bars) {
    scrollBars_ = bars;
    Changed();
  }
  // A locked box shows its text (selectable) but the user cannot change it.
  bool Locked() const { return locked_; }
  void SetLocked(bool locked) {
    locked_ = locked;
    Changed();
  }
  // Gives this control the keyboard focus when its form is active.
  void SetFocus();

 private:
  std::string text_;
  OleColor backColor_ = kWhite;
  Alignment alignment_ = Alignment::Left;
  bool multiLine_ = false;
  ScrollBars scrollBars_ = ScrollBars::None;
  bool locked_ = false;
};

class CommandButton : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::CommandButton; }
  bool TakesFocus() const override { return true; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // The user pressed the button: runs onClick.
  void Click();

 private:
  std::string caption_;
};

}  // namespace forms
