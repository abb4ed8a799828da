// A control made by the program itself and placed on a form: it paints its own picture, keeps its
// properties in the host's property bag, and has a window of its own whose event handling can be
// hooked (ControlEvents.h, Platform::HookControlEvents).
//
// What a backend does for a user control (ControlKind::UserControl):
//  - shows DisplayedImage() at the control's place (Left/Top/Width/Height are twips, as for every
//    control), cut to WindowRegion() when there is one (pixels of the control), with the pointer
//    MousePointer() asks for; re-reads them whenever the form's peer is
//    told that something changed; pixels the picture leaves transparent show the form behind;
//  - draws the picture's TextRuns() on top: each run's text cell starts at (x, y), lines split on
//    "\n", no background and no antialiasing, never over the run's `covered` pixels;
//  - reports input with the entry points under "Called by the backend", inside forms::Dispatch:
//    MouseEvent (pixels relative to the control), Clicked, DoubleClicked, and FocusEntered and
//    FocusExited as the keyboard focus comes and goes (also when the form moves it); keys go to
//    the form (Form::KeyEvent, and Form::CharacterTyped for the characters they type), which
//    hands them to its focus control;
//  - runs each pointer movement through the hooks on the control's window as a PointerMoved
//    event, whose own handling is MouseEvent(MouseEventType::Move, ...);
//  - after Platform::RequestPointerLeft, delivers one PointerLeft event through the hooks when
//    the pointer leaves; the window's own handling of it does nothing.
// The window lives from the control's construction until Terminate.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "forms/Bitmap.h"
#include "forms/Control.h"
#include "forms/Font.h"
#include "forms/Form.h"
#include "forms/PropertyBag.h"
#include "forms/Region.h"

namespace forms {

// The pointer shapes a control can ask for: the desktop's choice, the arrow, or a pointing hand.
enum class PointerShape { Default, Arrow, Hand };

// What the host tells its controls about itself.
struct AmbientProperties {
  bool userMode = true;  // false while the host is being designed
  Font font;
};

class UserControl : public Control {
 public:
  UserControl(Form& owner, std::string name);
  // A derived control calls Terminate() in its own destructor, while it is still whole.
  ~UserControl() override;

  ControlKind Kind() const final { return ControlKind::UserControl; }
  bool TakesFocus() const override { return true; }
  // The control type's own name, e.g. "SkinButton".
  virtual std::string_view TypeName() const = 0;
  // A control that is a push button to its form: Space or Enter pressed and released on it while
  // it has the focus clicks it, and it can be the form's default button (Form::KeyEvent).
  virtual bool IsPushButton() const { return false; }

  // --- Life, driven by the host --------------------------------------------------------------
  // A new instance without saved properties: Initialize, InitProperties, Resize, Show.
  void InitNew();
  // An instance from saved properties: Initialize, ReadProperties, Resize, Show.
  void Load(const PropertyBag& bag);
  // The host's extent ("_ExtentX", "_ExtentY" in HIMETRIC), then WriteProperties.
  PropertyBag Save();
  // Terminate, and from then on no notification; the window ends here.
  void Terminate();
  bool Created() const { return created_; }
  // From construction until Terminate.
  bool HasWindow() const { return !terminated_; }

  // --- Host side -----------------------------------------------------------------------------
  const AmbientProperties& Ambient() const { return ambient_; }
  // Changing an ambient value of a created control tells it (OnAmbientChanged).
  void SetAmbientUserMode(bool userMode);
  void SetAmbientFont(const Font& font);
  // Set by PropertyChanged; Save clears it.
  bool PropertiesChanged() const { return propertiesChanged_; }
  // The host hears of every PropertyChanged.
  std::function<void(std::string_view key)> onPropertyChanged;

  // Size and visibility changes go through these so the control hears of them.
  void Move(int left, int top, int width, int height);
  void Move(int left, int top) { Move(left, top, Width(), Height()); }
  void SetWidth(int width) { Move(Left(), Top(), width, Height()); }
  void SetHeight(int height) { Move(Left(), Top(), Width(), height); }
  void SetVisible(bool visible);

  // --- What the backend shows ----------------------------------------------------------------
  const PictureRef& DisplayedImage() const { return displayedImage_; }
  const std::optional<Region>& WindowRegion() const { return windowRegion_; }
  PointerShape MousePointer() const { return mousePointer_; }
  // Client size in pixels (the control works in pixels).
  float ScaleWidth() const;
  float ScaleHeight() const;

  // --- Called by the backend, inside forms::Dispatch -------------------------------------------
  // `button` holds kLeftButton/kRightButton/kMiddleButton bits; `shift` kShiftMask/kCtrlMask/
  // kAltMask bits; coordinates are pixels relative to the control. A move is the window's own
  // handling of a PointerMoved event and comes from inside the control's hooks.
  void MouseEvent(MouseEventType type, int button, int shift, int xPixels, int yPixels);
  void Clicked();
  void DoubleClicked();
  // Called by the form, for keys while the control has the focus.
  void KeyEvent(KeyEventType type, Key key, int shift);
  void CharacterTyped(char character);
  void FocusEntered();
  void FocusExited();

 protected:
  // --- Notifications -------------------------------------------------------------------------
  virtual void OnInitialize() {}
  virtual void OnInitProperties() {}
  virtual void OnReadProperties(const PropertyBag& /*bag*/) {}
  virtual void OnWriteProperties(PropertyBag& /*bag*/) {}
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void OnResize() {}
  virtual void OnAmbientChanged(std::string_view /*propertyName*/) {}
  virtual void OnTerminate() {}
  virtual void OnMouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void OnMouseMove(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void OnMouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void OnClick() {}
  virtual void OnDblClick() {}
  virtual void OnKeyDown(Key /*key*/, int /*shift*/) {}
  virtual void OnKeyUp(Key /*key*/, int /*shift*/) {}
  virtual void OnKeyPress(char /*character*/) {}
  virtual void OnEnterFocus() {}
  virtual void OnExitFocus() {}

  // --- Services for the control --------------------------------------------------------------
  // Tells the host that a saved property changed.
  void PropertyChanged(std::string_view key);
  void SetDisplayedImage(PictureRef image);
  void SetWindowRegion(std::optional<Region> region);
  void SetMousePointer(PointerShape pointer);

 private:
  bool Live() const { return created_ && !terminated_; }
  void Sited();

  AmbientProperties ambient_;
  bool created_ = false;
  bool terminated_ = false;
  bool propertiesChanged_ = false;
  PictureRef displayedImage_;
  std::optional<Region> windowRegion_;
  PointerShape mousePointer_ = PointerShape::Default;
};

}  // namespace forms
