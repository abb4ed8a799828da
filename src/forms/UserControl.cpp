#include "forms/UserControl.h"

#include <cassert>
#include <cmath>

#include "forms/Runtime.h"

namespace forms {
namespace {

constexpr double kHimetricPerTwip = 2540.0 / 1440.0;

std::int32_t PointerFlags(int button, int shift) {
  std::int32_t flags = 0;
  if (button & kLeftButton) flags |= kMkLButton;
  if (button & kRightButton) flags |= kMkRButton;
  if (button & kMiddleButton) flags |= kMkMButton;
  if (shift & kShiftMask) flags |= kMkShift;
  if (shift & kCtrlMask) flags |= kMkControl;
  return flags;
}

}  // namespace

UserControl::UserControl(Form& owner, std::string name)
    : Control(owner, std::move(name)), window_(std::make_unique<MessageWindow>(ownProcedure_)) {}

UserControl::~UserControl() {
  assert((terminated_ || !created_) && "A user control's destructor must call Terminate()");
  terminated_ = true;
  window_.reset();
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

void UserControl::SetMousePointer(int pointer) {
  mousePointer_ = pointer;
  Changed();
}

void UserControl::MouseEvent(MouseEventType type, int button, int shift, int xPixels, int yPixels) {
  if (!Live()) return;
  lastShift_ = shift;
  const auto b = static_cast<std::int16_t>(button);
  const auto s = static_cast<std::int16_t>(shift);
  switch (type) {
    case MouseEventType::Down:
      OnMouseDown(b, s, static_cast<float>(xPixels), static_cast<float>(yPixels));
      break;
    case MouseEventType::Move:
      SendMessage(Handle(), kWmMouseMove, PointerFlags(button, shift),
                  MakePointParam(xPixels, yPixels));
      break;
    case MouseEventType::Up:
      OnMouseUp(b, s, static_cast<float>(xPixels), static_cast<float>(yPixels));
      break;
  }
}

void UserControl::Clicked() {
  if (Live()) OnClick();
}

void UserControl::DoubleClicked() {
  if (Live()) OnDblClick();
}

void UserControl::KeyEvent(KeyEventType type, int keyCode, int shift) {
  if (!Live()) return;
  lastShift_ = shift;
  const auto code = static_cast<std::int16_t>(keyCode);
  const auto s = static_cast<std::int16_t>(shift);
  switch (type) {
    case KeyEventType::Down:
      OnKeyDown(code, s);
      break;
    case KeyEventType::Up:
      OnKeyUp(code, s);
      break;
    case KeyEventType::Press:
      OnKeyPress(code);
      break;
  }
}

void UserControl::FocusEntered() {
  if (Live()) OnEnterFocus();
}

void UserControl::FocusExited() {
  if (Live()) OnExitFocus();
}

void UserControl::PointerLeft() {
  if (Live()) SendMessage(Handle(), kWmMouseLeave, 0, 0);
}

MessageResult UserControl::DefaultWindowProc(WindowHandle /*window*/, std::int32_t message,
                                             std::int32_t wParam, std::int32_t lParam) {
  if (message != kWmMouseMove || !Live()) return 0;
  int button = 0;
  if (wParam & kMkLButton) button |= kLeftButton;
  if (wParam & kMkRButton) button |= kRightButton;
  if (wParam & kMkMButton) button |= kMiddleButton;
  int shift = lastShift_ & kAltMask;
  if (wParam & kMkShift) shift |= kShiftMask;
  if (wParam & kMkControl) shift |= kCtrlMask;
  OnMouseMove(static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift),
                        static_cast<float>(PointParamX(lParam)),
                        static_cast<float>(PointParamY(lParam)));
  return 0;
}

}  // namespace forms
