// One form's window on the Qt desktop.
//
// Implemented features:
//  [X] Caption, icon, border style (none, fixed single, sizable, fixed dialog), taskbar entry; a
//      fixed dialog's title bar offers only a close button, also under openbox (see QtDesktop.h).
//  [X] Position and client size in twips; moves by the window manager or a drag are written back.
//  [X] Background colour, picture unscaled at the top-left (see QtPicture.h for screens of
//      other scales), labels (font, colour, alignment, word wrap, opaque or transparent
//      background); painted in QtWindowPaint.cpp.
//  [X] Text boxes (QLineEdit, QPlainTextEdit when multi-line), command buttons (QPushButton) and
//      user controls (see QtUserControl.h); the user's focus changes go back to the form. The
//      child widgets, check boxes and drop-down lists too, are kept in QtWindowControls.cpp.
//  [X] Frames drawn as the style's group box; image controls as child widgets that report left
//      clicks; text boxes locked (read-only) and with the scroll bars asked for.
//  [X] Key colour and window region, in the device pixels of the window's screen: where no
//      compositor runs, a window shape made from what the window shows at its screen's scale cuts
//      the key pixels and those outside the region from sight and from the mouse, and label text
//      stays unblended over key pixels so no key-coloured fringe remains. Where a compositor
//      runs, the window has an alpha channel: those pixels are transparent, text is smoothed
//      everywhere, and the input shape alone follows the drawn pixels (chosen once, before the
//      window first appears). See QtWindowShape.h.
//  [X] Fixed-size windows (borderless or with a fixed border) carry fixed size hints, so tiling
//      window managers float them.
//  [X] Always on top; windows that never activate bypass the window manager, never take the
//      focus and re-raise themselves every 500 ms (above a full-screen presentation), except
//      while a popup menu is open.
//  [X] Mouse press, move and release on the window body; close requests; activation; focus.
//  [X] Keyboard: Tab and Shift+Tab follow the form's tab order; Enter in a one-line text box and
//      Space and Enter on command buttons go to the form (Form::KeyEvent); the focus the form
//      names is given to its control's widget.
//  [X] Dragging: the window manager's own move, or following the mouse where there is none (and
//      always for windows that bypass the window manager); the form hears where a drag that
//      followed the mouse ended.
//  [ ] The end of a window manager's move is not reported to the form.
//  [X] Modal run in a nested event loop.
//  [X] A trace of label changes for the end-to-end tests (see forms/Trace.h).
//  [ ] Resizing by the user is not written back to the form.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "forms/Choices.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Image.h"
#include "forms/Platform.h"
#include "forms/Trace.h"
#include "forms/UserControl.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtWindowShape.h"

namespace qtplatform {

class FormWindow : public QWidget {
 public:
  explicit FormWindow(forms::Form& form);
  ~FormWindow() override;

  // Brings the window up to date with the form.
  void SyncFromForm();
  void StartDrag();
  void RunModal();
  // The form is going away: forget it, hide, and delete this window once the event that may be
  // running on it has returned.
  void Detach();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  static bool IsFormKey(const QObject* watched, const QKeyEvent& key);
  Qt::WindowFlags WantedFlags() const;
  bool BypassesWindowManager() const;
  void SyncFlags();
  void SyncIcon();
  void SyncPicture();
  void SyncGeometry();
  void SyncControls();
  void SyncTextBox(forms::TextBox& box);
  void SyncButton(forms::CommandButton& button);
  void SyncImage(forms::Image& image);
  void SyncUserControl(forms::UserControl& control);
  void SyncCheckBox(forms::CheckBox& box);
  void SyncComboBox(forms::ComboBox& box);
  void SyncVisibility();
  void ShowWindow();
  // A floating window stays above the others: raised when something covers it, or every half
  // second where the desktop does not say so.
  // Makes the window modal, for the form that opened it where there is one; takes effect when it
  // is next shown.
  void PrepareModality();
  void KeepOnTop();
  void StopKeepingOnTop();
  void RaiseSoon();
  void ChooseSeeThrough();
  // Brings the window's shape up to date with what it shows; says whether the window is to be
  // repainted: what it shows or its shape changed (true where it keeps no copy to compare with).
  bool UpdateMask();
  // UpdateMask for a shown window, once the running handler is done (ApplyShapeUpdate).
  void UpdateShapeSoon();
  void ApplyShapeUpdate();
  // What the window shows, children included, in device pixels.
  QImage Content(qreal ratio);
  ShapeKind ShapeKindUsed() const;
  void GiveFocusToControl();

  // What the window shows, children aside, at `ratio` device pixels per pixel.
  QImage Canvas(qreal ratio) const;
  // `cutKey`: the key colour a window shape cuts away, over which text stays unblended.
  void PaintLabel(QImage& canvas, const forms::Label& label,
                  const std::optional<QColor>& cutKey) const;
  void PaintFrame(QImage& canvas, const forms::Frame& frame) const;
  std::optional<QColor> KeyColor() const;

  void SendMouse(forms::MouseEventType type, int button, const QMouseEvent& event);
  void FollowMouse(const QPoint& globalPos);
  // Writes the window's place back into the form and tells the form that its drag has ended.
  void EndDrag();
  void WriteBackPosition();

  QRect ToPixels(int left, int top, int width, int height) const;

  forms::LabelTrace trace_;
  forms::Form* form_;
  // Set while this window applies the form's state, so that the Qt events it causes are not
  // written back into the form.
  bool syncing_ = false;
  bool shapeUpdatePending_ = false;
  // Modal for one window, the form that opened it (else for the whole program).
  bool modalOwned_ = false;
  bool resyncWanted_ = false;
  // A drag that follows the mouse here, and one the window manager runs.
  bool dragging_ = false;
  bool systemMoving_ = false;
  QPoint dragCursorStart_;
  QPoint dragWindowStart_;
  // Where the pointer was pressed on this window, on the screen, while the button is down. A drag
  // begun by that press keeps the window's offset from it: a busy program may handle the press
  // after the pointer has moved on.
  std::optional<QPoint> pressedAt_;
  QEventLoop* modalLoop_ = nullptr;
  QTimer raiseTimer_;
  QElapsedTimer lastRaised_;

  std::optional<Qt::WindowFlags> flagsApplied_;
  bool iconApplied_ = false;
  std::string iconName_;
  ScreenPicture picture_;
  std::unordered_map<forms::Control*, QWidget*> children_;
  forms::Control* focusApplied_ = nullptr;
  // See-through pixels are transparent (an alpha channel) rather than cut by a shape.
  bool alphaSeeThrough_ = false;
  // The window's content and key when its shape was last made, and the pixels it showed then
  // (not the key colour, or not transparent), in device pixels.
  QImage lastContent_;
  // A window without child widgets shows its canvas: the one made for its shape is painted too,
  // unless the form changed since (null then).
  QImage canvas_;
  std::optional<forms::OleColor> lastKey_;
  QRegion lastVisible_;
  // The shape given to the window, in device pixels; none while it is whole.
  std::optional<QRegion> shape_;
  bool focusOnActivate_ = false;
};

// Hands a key press or release in the form's window to Form::KeyEvent (inside forms::Dispatch);
// a release that only ends a repeat, or a key without a code, goes nowhere.
void SendFormKey(forms::Form& form, const QKeyEvent& key);

// The window peer the forms run-time talks to; the window itself may outlive it briefly.
class QtWindowPeer : public forms::WindowPeer {
 public:
  explicit QtWindowPeer(forms::Form& form);
  ~QtWindowPeer() override;

  void Sync() override;
  void StartDrag() override;
  void RunModal() override;

  FormWindow* Window() const { return window_; }

 private:
  QPointer<FormWindow> window_;
};

}  // namespace qtplatform
