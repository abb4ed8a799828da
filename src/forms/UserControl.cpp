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
  UserControl_Initialize();
  UserControl_InitProperties();
  Sited();
}

void UserControl::Load(const PropertyBag& bag) {
  assert(!created_ && "A user control is created once");
  UserControl_Initialize();
  UserControl_ReadProperties(bag);
  Sited();
}

void UserControl::Sited() {
  created_ = true;
  UserControl_Resize();
  if (Live() && Visible()) UserControl_Show();
}

PropertyBag UserControl::Save() {
  PropertyBag bag;
  bag.WriteProperty("_ExtentX",
                    static_cast<std::int32_t>(std::nearbyint(Width() * kHimetricPerTwip)));
  bag.WriteProperty("_ExtentY",
                    static_cast<std::int32_t>(std::nearbyint(Height() * kHimetricPerTwip)));
  UserControl_WriteProperties(bag);
  propertiesChanged_ = false;
  return bag;
}

void UserControl::Terminate() {
  if (terminated_) return;
  if (created_) UserControl_Terminate();
  terminated_ = true;
}

void UserControl::SetAmbientUserMode(bool userMode) {
  ambient_.userMode = userMode;
  if (Live()) UserControl_AmbientChanged("UserMode");
}

void UserControl::SetAmbientFont(const Font& font) {
  ambient_.font = font;
  if (Live()) UserControl_AmbientChanged("Font");
}

void UserControl::Move(int left, int top, int width, int height) {
  const bool resized = width != Width() || height != Height();
  Control::Move(left, top, width, height);
  if (resized && Live()) UserControl_Resize();
}

void UserControl::SetVisible(bool visible) {
  if (visible == Visible()) return;
  Control::SetVisible(visible);
  if (!Live()) return;
  if (visible) {
    UserControl_Show();
  } else {
    UserControl_Hide();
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
  if (OnPropertyChanged) OnPropertyChanged(key);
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
      UserControl_MouseDown(b, s, static_cast<float>(xPixels), static_cast<float>(yPixels));
      break;
    case MouseEventType::Move:
      SendMessage(Handle(), kWmMouseMove, PointerFlags(button, shift),
                  MakePointParam(xPixels, yPixels));
      break;
    case MouseEventType::Up:
      UserControl_MouseUp(b, s, static_cast<float>(xPixels), static_cast<float>(yPixels));
      break;
  }
}

void UserControl::Clicked() {
  if (Live()) UserControl_Click();
}

void UserControl::DoubleClicked() {
  if (Live()) UserControl_DblClick();
}

void UserControl::KeyEvent(KeyEventType type, int keyCode, int shift) {
  if (!Live()) return;
  lastShift_ = shift;
  const auto code = static_cast<std::int16_t>(keyCode);
  const auto s = static_cast<std::int16_t>(shift);
  switch (type) {
    case KeyEventType::Down:
      UserControl_KeyDown(code, s);
      break;
    case KeyEventType::Up:
      UserControl_KeyUp(code, s);
      break;
    case KeyEventType::Press:
      UserControl_KeyPress(code);
      break;
  }
}

void UserControl::FocusEntered() {
  if (Live()) UserControl_EnterFocus();
}

void UserControl::FocusExited() {
  if (Live()) UserControl_ExitFocus();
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
  UserControl_MouseMove(static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift),
                        static_cast<float>(PointParamX(lParam)),
                        static_cast<float>(PointParamY(lParam)));
  return 0;
}

}  // namespace forms
