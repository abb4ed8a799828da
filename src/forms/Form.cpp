#include "forms/Form.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "forms/Image.h"
#include "forms/ScreenPlacement.h"
#include "forms/UserControl.h"

namespace forms {

int TwipsToPixels(int twips, int twipsPerPixel) {
  if (twipsPerPixel <= 0) return 0;
  return static_cast<int>(std::nearbyint(static_cast<double>(twips) / twipsPerPixel));
}

Form::Form(std::string caption) : caption_(std::move(caption)) {}

Form::~Form() {
  for (Timer* timer : timers_) timer->Shutdown();
}

void Form::Load(std::function<void()> releaseFromSlot) {
  assert(!loaded_ && "A form is loaded once; unload it and load a fresh one");
  releaseFromSlot_ = std::move(releaseFromSlot);
  loaded_ = true;
  peer_ = GetPlatform().CreateWindowPeer(*this);
  OnLoad();
  Changed();
}

void Form::Show(ShowMode mode) {
  if (!loaded_) return;
  if (!visible_) {
    visible_ = true;
    showingModally_ = mode == ShowMode::Modal;
    // The window appears with what its activation puts on it (a button's caption, say): it is
    // drawn and shaped once, not once before the activation and again after it.
    if (activatesOnShow_) {
      holdingChanges_ = true;
      OnActivate();
      holdingChanges_ = false;
    }
    Changed();
    showingModally_ = false;
  } else if (activatesOnShow_) {
    OnActivate();
  }
  if (mode == ShowMode::Modal && peer_) peer_->RunModal();
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  Changed();
}

bool Form::Unload(UnloadMode mode) {
  if (!loaded_) return true;
  if (OnQueryUnload(mode) == UnloadDecision::Cancel) return false;
  if (OnUnload() == UnloadDecision::Cancel) return false;
  Discard();
  return true;
}

void Form::Discard() {
  if (!loaded_) return;
  loaded_ = false;
  visible_ = false;
  for (Timer* timer : timers_) timer->Shutdown();
  Changed();
  // The slot hands this object to the runtime, which destroys it after the running handler.
  if (releaseFromSlot_) std::exchange(releaseFromSlot_, nullptr)();
}

void Form::Changed() {
  if (peer_ && !holdingChanges_) peer_->Sync();
}

void Form::ControlChanged(Control& /*control*/) {
  Changed();
}

void Form::SetFocusControl(Control* control) {
  // A key that went down on the control before keeps no claim on it.
  if (control != focusControl_) keyPressedOn_ = nullptr;
  focusControl_ = control;
  Changed();
}

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Changed();
}

void Form::SetBorderStyle(BorderStyle style) {
  borderStyle_ = style;
  Changed();
}

void Form::SetShowInTaskbar(bool show) {
  showInTaskbar_ = show;
  Changed();
}

void Form::SetIcon(std::string resourceName) {
  icon_ = std::move(resourceName);
  Changed();
}

void Form::SetBackColor(OleColor color) {
  backColor_ = color;
  Changed();
}

void Form::SetPicture(std::shared_ptr<const Bitmap> picture) {
  picture_ = std::move(picture);
  Changed();
}

void Form::Move(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed();
}

int Form::PixelWidth() const {
  return TwipsToPixels(width_, screen::TwipsPerPixelX());
}
int Form::PixelHeight() const {
  return TwipsToPixels(height_, screen::TwipsPerPixelY());
}

void Form::SetKeyColor(std::optional<OleColor> color) {
  keyColor_ = color;
  Changed();
}

void Form::SetWindowRegion(std::optional<Region> region) {
  windowRegion_ = std::move(region);
  Changed();
}

void Form::MakeKeyTransparent(OleColor key) {
  SetBackColor(key);
  SetKeyColor(key);
}

void Form::KeepOnTop() {
  ++topmostRequests_;
  topmost_ = true;
  Changed();
}

void Form::SetActivatesOnShow(bool activates) {
  activatesOnShow_ = activates;
  Changed();
}

void Form::StartDrag() {
  if (peer_) peer_->StartDrag();
}

void Form::MoveOntoNearestScreen() {
  MoveOntoNearest(GetPlatform().Screens());
}

PixelRect Form::PixelBounds() const {
  const int leftPixels = TwipsToPixels(left_, screen::TwipsPerPixelX());
  const int topPixels = TwipsToPixels(top_, screen::TwipsPerPixelY());
  return PixelRect{leftPixels, topPixels, leftPixels + PixelWidth(), topPixels + PixelHeight()};
}

void Form::MoveOntoNearest(std::span<const PixelRect> areas) {
  const PixelRect window = PixelBounds();
  const PixelRect placed = PlaceOnNearestScreen(window, areas);
  MoveToPixel(placed.left, placed.top);
}

void Form::MoveToPixel(int xPixels, int yPixels) {
  const PixelRect window = PixelBounds();
  Move(xPixels == window.left ? left_ : xPixels * screen::TwipsPerPixelX(),
       yPixels == window.top ? top_ : yPixels * screen::TwipsPerPixelY());
}

void Form::MovedTo(int xPixels, int yPixels) {
  const PixelRect window = PixelBounds();
  if (xPixels == window.left && yPixels == window.top) return;
  MoveToPixel(xPixels, yPixels);
}

Bitmap Form::Surface() const {
  Bitmap surface(PixelWidth(), PixelHeight(), DrawnColor(backColor_));
  if (picture_) surface.DrawPicture(*picture_, 0, 0);
  return surface;
}

void Form::MouseEvent(MouseEventType type, int button, int shift, int xPixels, int yPixels) {
  const float x = static_cast<float>(xPixels * screen::TwipsPerPixelX());
  const float y = static_cast<float>(yPixels * screen::TwipsPerPixelY());
  const bool leftDown = type == MouseEventType::Down && button == kLeftButton;
  const bool leftUp = type == MouseEventType::Up && button == kLeftButton;
  Control* const pressed = leftUp ? std::exchange(picturePressed_, nullptr) : picturePressed_;
  // Labels and pictures have no window of their own: the topmost visible one under the pointer
  // gets the event.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control& control = **it;
    const ControlKind kind = control.Kind();
    if ((kind != ControlKind::Label && kind != ControlKind::Image) || !control.Visible() ||
        !control.Contains(x, y)) {
      continue;
    }
    if (kind == ControlKind::Image) {
      if (leftDown) picturePressed_ = &control;
      if (leftUp && pressed == &control) static_cast<Image&>(control).Click();
      return;
    }
    const MouseHandler& handler = type == MouseEventType::Down   ? control.onMouseDown
                                  : type == MouseEventType::Move ? control.onMouseMove
                                                                 : control.onMouseUp;
    if (handler) handler(button, shift, x - control.Left(), y - control.Top());
    if (type == MouseEventType::Up && button == kLeftButton && control.onClick) control.onClick();
    return;
  }
  switch (type) {
    case MouseEventType::Down:
      OnMouseDown(button, shift, x, y);
      break;
    case MouseEventType::Move:
      OnMouseMove(button, shift, x, y);
      break;
    case MouseEventType::Up:
      OnMouseUp(button, shift, x, y);
      break;
  }
}

namespace {

bool IsPushButton(const Control& control) {
  switch (control.Kind()) {
    case ControlKind::CommandButton:
      return true;
    case ControlKind::UserControl:
      return static_cast<const UserControl&>(control).IsPushButton();
    default:
      return false;
  }
}

// What a click on the button would do.
void PressButton(Control& button) {
  switch (button.Kind()) {
    case ControlKind::CommandButton:
      static_cast<CommandButton&>(button).Click();
      break;
    case ControlKind::UserControl:
      static_cast<UserControl&>(button).Clicked();
      break;
    default:
      break;
  }
}

bool IsMultiLineTextBox(const Control& control) {
  return control.Kind() == ControlKind::TextBox && static_cast<const TextBox&>(control).MultiLine();
}

}  // namespace

std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> order;
  for (Control* control : controls_) {
    if (control->Visible() && control->TakesFocus()) order.push_back(control);
  }
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->TabIndex() < b->TabIndex();
  });
  return order;
}

void Form::MoveFocus(FocusStep step) {
  const std::vector<Control*> order = TabOrder();
  if (order.empty()) return;
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  const std::ptrdiff_t at = std::find(order.begin(), order.end(), focusControl_) - order.begin();
  std::ptrdiff_t next = 0;
  if (at == count) {
    next = step == FocusStep::Next ? 0 : count - 1;
  } else {
    next = (at + (step == FocusStep::Next ? 1 : count - 1)) % count;
  }
  SetFocusControl(order[static_cast<std::size_t>(next)]);
}

void Form::KeyEvent(KeyEventType type, Key key, int shift) {
  if (!loaded_) return;
  if (key == Key::Tab && (shift & (kCtrlMask | kAltMask)) == 0) {
    if (type == KeyEventType::Down) {
      MoveFocus((shift & kShiftMask) != 0 ? FocusStep::Previous : FocusStep::Next);
    }
    return;
  }
  Control* const focus = focusControl_;
  if (focus != nullptr && focus->Kind() == ControlKind::UserControl) {
    static_cast<UserControl*>(focus)->KeyEvent(type, key, shift);
  }
  if (key == Key::Escape) {
    if (type == KeyEventType::Down && (shift & (kCtrlMask | kAltMask)) == 0) {
      if (cancelButton_ != nullptr && cancelButton_->Visible()) {
        PressButton(*cancelButton_);
      } else if (closesOnEscape_) {
        CloseRequested();
      }
    }
    return;
  }
  const bool pressKey = key == Key::Space || key == Key::Enter;
  if (focus != nullptr && IsPushButton(*focus)) {
    if (!pressKey) return;
    if (type == KeyEventType::Down) {
      keyPressedOn_ = focus;
      pressedKey_ = key;
    } else if (type == KeyEventType::Up && keyPressedOn_ == focus && pressedKey_ == key) {
      keyPressedOn_ = nullptr;
      PressButton(*focus);
    }
    return;
  }
  // Enter has a use of its own in a multi-line text box: a new line.
  if (key == Key::Enter && type == KeyEventType::Down && defaultButton_ != nullptr &&
      (focus == nullptr || !IsMultiLineTextBox(*focus))) {
    PressButton(*defaultButton_);
  }
}

void Form::CharacterTyped(char character, int shift) {
  if (!loaded_) return;
  if (character == '\t' && (shift & (kCtrlMask | kAltMask)) == 0) return;
  Control* const focus = focusControl_;
  if (focus != nullptr && focus->Kind() == ControlKind::UserControl) {
    static_cast<UserControl*>(focus)->CharacterTyped(character);
  }
}

void Form::Activated() {
  if (loaded_) OnActivate();
}

void Form::DragEnded() {
  if (loaded_) OnDragEnded();
}

void Form::CloseRequested() {
  Unload(UnloadMode::ControlMenu);
}

}  // namespace forms
