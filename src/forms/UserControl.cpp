#include "forms/UserControl.h"

#include <cassert>
#include <cmath>

#include "forms/Runtime.h"

namespace forms {
namespace {

constexpr double kHimetricPerTwip = 2540.0 / 1440.0;

}  // namespace

UserControl::UserControl(Form& owner, std::string name) : Control(owner, std::move(name)) {}

UserControl::~UserControl() {
  assert((terminated_ || !created_) && "A user control's destructor must call Terminate()");
  // A control that was never created still has a window to end.
  Terminate();
}

void UserControl::InitNew() {
  assert(!created_ && "A user control is created once");
  OnInitialize();
  OnInitProperties();
  Sited();
}

void UserControl::Load(const PropertyBag& bag) {
  assert(!created_ && "A user control is created once");
  OnInitialize();
  OnReadProperties(bag);
  Sited();
}

void UserControl::Sited() {
  created_ = true;
  OnResize();
  if (Live() && Visible()) OnShow();
}

PropertyBag UserControl::Save() {
  PropertyBag bag;
  bag.WriteProperty("_ExtentX",
                    static_cast<std::int32_t>(std::nearbyint(Width() * kHimetricPerTwip)));
  bag.WriteProperty("_ExtentY",
                    static_cast<std::int32_t>(std::nearbyint(Height() * kHimetricPerTwip)));
  OnWriteProperties(bag);
  propertiesChanged_ = false;
  return bag;
}

void UserControl::Terminate() {
  if (terminated_) return;
  if (created_) OnTerminate();
  terminated_ = true;
  GetPlatform().EndControlWindow(*this);
}

void UserControl::SetAmbientUserMode(bool userMode) {
  ambient_.userMode = userMode;
  if (Live()) OnAmbientChanged("UserMode");
}

void UserControl::SetAmbientFont(const Font& font) {
  ambient_.font = font;
  if (Live()) OnAmbientChanged("Font");
}

void UserControl::Move(int left, int top, int width, int height) {
  const bool resized = width != Width() || height != Height();
  Control::Move(left, top, width, height);
  if (resized && Live()) OnResize();
}

void UserControl::SetVisible(bool visible) {
  if (visible == Visible()) return;
  Control::SetVisible(visible);
  if (!Live()) return;
  if (visible) {
    OnShow();
  } else {
    OnHide();
  }
}

float UserControl::ScaleWidth() const {
  return static_cast<float>(TwipsToPixels(Width(), screen::TwipsPerPixelX()));
}

float UserControl::ScaleHeight() const {
  return static_cast<float>(TwipsToPixels(Height(), screen::TwipsPerPixelY()));
}

void UserControl::PropertyChanged(std::string_view key) {
  propertiesChanged_ = true;
  if (onPropertyChanged) onPropertyChanged(key);
}

void UserControl::SetDisplayedImage(PictureRef image) {
  displayedImage_ = std::move(image);
  Changed();
}

void UserControl::SetWindowRegion(std::optional<Region> region) {
  windowRegion_ = std::move(region);
  Changed();
}

void UserControl::SetMousePointer(PointerShape pointer) {
  mousePointer_ = pointer;
  Changed();
}

void UserControl::MouseEvent(MouseEventType type, int button, int shift, int xPixels, int yPixels) {
  if (!Live()) return;
  switch (type) {
    case MouseEventType::Down:
      OnMouseDown(button, shift, static_cast<float>(xPixels), static_cast<float>(yPixels));
      break;
    case MouseEventType::Move:
      OnMouseMove(button, shift, static_cast<float>(xPixels), static_cast<float>(yPixels));
      break;
    case MouseEventType::Up:
      OnMouseUp(button, shift, static_cast<float>(xPixels), static_cast<float>(yPixels));
      break;
  }
}

void UserControl::Clicked() {
  if (Live()) OnClick();
}

void UserControl::DoubleClicked() {
  if (Live()) OnDblClick();
}

void UserControl::KeyEvent(KeyEventType type, Key key, int shift) {
  if (!Live()) return;
  switch (type) {
    case KeyEventType::Down:
      OnKeyDown(key, shift);
      break;
    case KeyEventType::Up:
      OnKeyUp(key, shift);
      break;
  }
}

void UserControl::CharacterTyped(char character) {
  if (Live()) OnKeyPress(character);
}

void UserControl::FocusEntered() {
  if (Live()) OnEnterFocus();
}

void UserControl::FocusExited() {
  if (Live()) OnExitFocus();
}

}  // namespace forms
