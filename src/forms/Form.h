// A top-level window of the program. A form is created and loaded on first use through its
// FormSlot (showing it, or touching one of its controls), and destroyed after it is unloaded, so
// each load starts fresh. Position is twips on the screen; size is the client area in twips.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "forms/Bitmap.h"
#include "forms/Color.h"
#include "forms/Control.h"
#include "forms/Platform.h"
#include "forms/Region.h"
#include "forms/Runtime.h"
#include "forms/Timer.h"

namespace forms {

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };
enum class ShowMode { Modeless = 0, Modal = 1 };
// Why a form is asked to unload: the close box or system menu, or the program's own Unload.
enum class UnloadMode { ControlMenu = 0, Code = 1 };
// What a form's unload handlers answer.
enum class UnloadDecision { Proceed, Cancel };
enum class MouseEventType { Down, Move, Up };
// Which way the Tab key moves the focus along the tab order.
enum class FocusStep { Next, Previous };

// Rounds half to even, as every conversion of a size to whole pixels does.
int TwipsToPixels(int twips, int twipsPerPixel);

class Form {
 public:
  explicit Form(std::string caption);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // --- Lifecycle ---------------------------------------------------------------------------
  // Creates the window and runs OnLoad. Called once by the form's slot.
  void Load(std::function<void()> releaseFromSlot);
  bool IsLoaded() const { return loaded_; }
  // Makes the form visible and, if it activates on show, runs OnActivate: for a form that was
  // hidden, before its window appears, so the window appears as the activation leaves it.
  void Show(ShowMode mode = ShowMode::Modeless);
  void Hide();
  bool Visible() const { return visible_; }
  // True while Show(ShowMode::Modal) makes the form visible: a backend makes the window modal
  // before it first appears, rather than showing it twice.
  bool ShowingModally() const { return showingModally_; }
  // Asks OnQueryUnload (which may cancel), runs OnUnload, stops the timers and hides the
  // window; the object is destroyed once no handler runs. Returns false if the unload was refused.
  bool Unload(UnloadMode mode = UnloadMode::Code);
  // Ends the form without asking or telling its handlers, as when the program ends.
  void Discard();

  // --- Properties ----------------------------------------------------------------------------
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  BorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(BorderStyle style);
  bool ShowInTaskbar() const { return showInTaskbar_; }
  void SetShowInTaskbar(bool show);
  // Resource name of the window icon; empty for none.
  const std::string& Icon() const { return icon_; }
  void SetIcon(std::string resourceName);
  OleColor BackColor() const { return backColor_; }
  void SetBackColor(OleColor color);
  const std::shared_ptr<const Bitmap>& Picture() const { return picture_; }
  void SetPicture(std::shared_ptr<const Bitmap> picture);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Move(int left, int top, int width, int height);
  void Move(int left, int top) { Move(left, top, width_, height_); }
  void SetLeft(int left) { Move(left, top_, width_, height_); }
  void SetTop(int top) { Move(left_, top, width_, height_); }
  void SetWidth(int width) { Move(left_, top_, width, height_); }
  void SetHeight(int height) { Move(left_, top_, width_, height); }
  int PixelWidth() const;
  int PixelHeight() const;

  // --- Floating windows: see-through key colour, always on top, dragged by the body ----------
  // Pixels of exactly this colour are neither drawn nor hit by the mouse.
  const std::optional<OleColor>& KeyColor() const { return keyColor_; }
  void SetKeyColor(std::optional<OleColor> color);
  // Paints the background in `key` and cuts it away: only what is drawn on it stays visible and
  // clickable.
  void MakeKeyTransparent(OleColor key = kSeeThroughKey);
  // Only these pixels of the client area are drawn and hit by the mouse; none means all of them.
  const std::optional<Region>& WindowRegion() const { return windowRegion_; }
  void SetWindowRegion(std::optional<Region> region);
  bool Topmost() const { return topmost_; }
  // Puts the window into (or back on top of) the always-on-top band; place and size stay.
  void KeepOnTop();
  // Windows that float over a presentation never take the keyboard focus.
  bool ActivatesOnShow() const { return activatesOnShow_; }
  void SetActivatesOnShow(bool activates);
  // The window follows the mouse until the button is released; then OnDragEnded runs (see
  // WindowPeer::StartDrag).
  void StartDrag();
  // Moves the window as little as possible so that all of it lies on the screen nearest to it
  // (see PlaceOnNearestScreen), judged by the whole pixels the window is shown in.
  void MoveOntoNearestScreen();
  // The same with other areas in the place of the screens (their work areas, say).
  void MoveOntoNearest(std::span<const PixelRect> areas);
  // The whole pixels the window is shown in, on the desktop.
  PixelRect PixelBounds() const;
  // Counts re-assertions of the always-on-top position (every KeepOnTop call).
  int TopmostRequests() const { return topmostRequests_; }

  // The client area as drawn before any control: background colour with the picture unscaled at
  // the top-left corner.
  Bitmap Surface() const;

  const std::vector<Control*>& Controls() const { return controls_; }
  WindowPeer* Peer() const { return peer_.get(); }

  // --- Keyboard ------------------------------------------------------------------------------
  // The control with the keyboard focus while the window is active; the backend moves the
  // desktop's focus there whenever it changes.
  Control* FocusControl() const { return focusControl_; }
  // The controls the Tab key visits: the visible ones that take the focus, by TabIndex (equal
  // indexes in their order on the form).
  std::vector<Control*> TabOrder() const;
  // The button Enter presses while the focus is on neither a button nor a multi-line text box: a
  // command button or a push-button user control; null for none.
  Control* DefaultButton() const { return defaultButton_; }
  void SetDefaultButton(Control* button) { defaultButton_ = button; }
  // The button Esc presses wherever the focus is (a dialog's 取消); null for none.
  Control* CancelButton() const { return cancelButton_; }
  void SetCancelButton(Control* button) { cancelButton_ = button; }
  // Whether Esc asks a window without a cancel button to close, as its close box does.
  bool ClosesOnEscape() const { return closesOnEscape_; }
  void SetClosesOnEscape(bool closes) { closesOnEscape_ = closes; }

  // --- Called by the backend, inside forms::Dispatch ---------------------------------------------
  // A mouse event at a pixel of the client area: routed to the windowless control under it (a
  // label hears it; a picture is clicked by a left press and release on it), or to the form.
  void MouseEvent(MouseEventType type, int button, int shift, int xPixels, int yPixels);
  // The window's top-left corner now lies at this pixel of the desktop (moved by a drag or by
  // the window manager): the form's place follows; an edge that has not moved keeps its twips.
  void MovedTo(int xPixels, int yPixels);
  // A key went down or came up while the window had the keyboard focus; the text boxes' own
  // editing keys stay with the desktop. Tab and Shift+Tab move the focus along
  // the tab order. Other keys go to the focus control when it is a user control; then Esc going
  // down presses the cancel button (or closes a window that closes on Esc), Space or Enter
  // pressed and released on a push button clicks it, after its own KeyUp, and Enter going down
  // anywhere else presses the default button.
  void KeyEvent(KeyEventType type, Key key, int shift);
  // A key typed a character (ASCII) while the window had the keyboard focus: the focus control
  // gets it when it is a user control, except the Tab that moves the focus.
  void CharacterTyped(char character, int shift);
  // Moves the focus to the next or the previous control of the tab order, round from the last to
  // the first; from no control (or one outside the order) to the first or the last.
  void MoveFocus(FocusStep step);
  // The window became the active window.
  void Activated();
  // A drag that StartDrag began has ended, and the form holds the window's new place.
  void DragEnded();
  // The user asked to close the window (close box, system menu, keyboard).
  void CloseRequested();

  // --- Called by controls and timers ---------------------------------------------------------
  void AddControl(Control& control) { controls_.push_back(&control); }
  void AddTimer(Timer& timer) { timers_.push_back(&timer); }
  void ControlChanged(Control& control);
  void SetFocusControl(Control* control);

 protected:
  virtual void OnLoad() {}
  virtual void OnActivate() {}
  virtual void OnMouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void OnMouseMove(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void OnMouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void OnDragEnded() {}
  virtual UnloadDecision OnQueryUnload(UnloadMode /*mode*/) { return UnloadDecision::Proceed; }
  virtual UnloadDecision OnUnload() { return UnloadDecision::Proceed; }

 private:
  void Changed();
  // Moves the window's corner to this pixel; an edge already there keeps its place to the twip.
  void MoveToPixel(int xPixels, int yPixels);

  std::string caption_;
  BorderStyle borderStyle_ = BorderStyle::Sizable;
  bool showInTaskbar_ = true;
  std::string icon_;
  OleColor backColor_ = kColorButtonFace;
  std::shared_ptr<const Bitmap> picture_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 4800;
  int height_ = 3600;
  bool visible_ = false;
  bool showingModally_ = false;
  // While an appearing window's activation runs: its window follows the form once after it.
  bool holdingChanges_ = false;
  bool loaded_ = false;
  std::optional<OleColor> keyColor_;
  std::optional<Region> windowRegion_;
  bool topmost_ = false;
  bool activatesOnShow_ = true;
  int topmostRequests_ = 0;
  std::vector<Control*> controls_;
  std::vector<Timer*> timers_;
  Control* focusControl_ = nullptr;
  Control* defaultButton_ = nullptr;
  Control* cancelButton_ = nullptr;
  bool closesOnEscape_ = false;
  // The button that Space or Enter (pressedKey_) went down on; its release there clicks it.
  Control* keyPressedOn_ = nullptr;
  Key pressedKey_ = Key::Other;
  // The picture the left button went down on; its release there clicks it.
  Control* picturePressed_ = nullptr;
  std::unique_ptr<WindowPeer> peer_;
  std::function<void()> releaseFromSlot_;
};

// Holds the one live instance of a form type: Get() loads it on first use, and after the form
// unloads the next Get() loads a fresh one. A form that needs more than its default constructor
// is made by the `make` the slot was given.
template <class F>
class FormSlot {
 public:
  FormSlot() = default;
  explicit FormSlot(std::function<std::unique_ptr<F>()> make) : make_(std::move(make)) {}
  FormSlot(const FormSlot&) = delete;
  FormSlot& operator=(const FormSlot&) = delete;

  F& Get() {
    if (!form_) {
      if constexpr (std::is_default_constructible_v<F>) {
        form_ = make_ ? make_() : std::make_unique<F>();
      } else {
        form_ = make_();
      }
      form_->Load([this] { DeferDelete(std::move(form_)); });
    }
    return *form_;
  }
  F* IfLoaded() const { return form_.get(); }
  void Discard() {
    if (form_) form_->Discard();
  }

 private:
  std::function<std::unique_ptr<F>()> make_;
  std::unique_ptr<F> form_;
};

}  // namespace forms
