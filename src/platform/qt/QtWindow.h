// One form's window on the Qt desktop.
//
// Implemented features:
//  [X] Caption, icon, border style (none, fixed single, sizable, fixed dialog), taskbar entry.
//  [X] Position and client size in twips; moves by the window manager or a drag are written back.
//  [X] Background colour, picture unscaled at the top-left (see QtPicture.h for screens of
//      other scales), labels (font, colour, alignment, word wrap, opaque or transparent
//      background).
//  [X] Text boxes (QLineEdit, QPlainTextEdit when multi-line), command buttons (QPushButton) and
//      user controls (see QtUserControl.h); the user's focus changes go back to the form.
//  [X] Frames drawn as the style's group box; image controls as child widgets that report left
//      clicks; text boxes locked (read-only) and with the scroll bars asked for.
//  [X] Key colour: key pixels cut from sight and from the mouse with a window shape made from
//      what the window shows at its screen's scale, device pixel by device pixel; label text
//      drawn without antialiasing or any other blend, so no key-coloured fringe remains.
//  [X] Window region: only its pixels are drawn and hit (combined with the key colour).
//  [X] Always on top; windows that never activate bypass the window manager, never take the
//      focus and re-raise themselves every 500 ms (above a full-screen presentation), except
//      while a popup menu is open.
//  [X] Mouse press, move and release on the window body; close requests; activation; focus.
//  [X] Dragging: the window manager's own move, or following the mouse where there is none.
//  [X] Modal run in a nested event loop.
//  [X] A trace of label changes for the end-to-end tests (see QtTrace.h).
//  [ ] Resizing by the user is not written back to the form.
#pragma once

#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Image.h"
#include "forms/Platform.h"
#include "forms/UserControl.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtTrace.h"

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
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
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
  void SyncVisibility();
  void ShowWindow();
  void UpdateMask();
  void GiveFocusToControl();

  void Paint(QPainter& painter);
  void PaintLabel(QPainter& painter, const forms::Label& label);
  void PaintFrame(QPainter& painter, const forms::Frame& frame);

  void SendMouse(forms::MouseEventType type, int button, const QMouseEvent& event);
  void FollowMouse(const QPoint& globalPos);
  void EndDrag();
  void WriteBackPosition();

  QRect ToPixels(int left, int top, int width, int height) const;

  LabelTrace trace_;
  forms::Form* form_;
  // Set while this window applies the form's state, so that the Qt events it causes are not
  // written back into the form.
  bool syncing_ = false;
  bool resyncWanted_ = false;
  // A drag that follows the mouse here, and one the window manager runs.
  bool dragging_ = false;
  bool systemMoving_ = false;
  QPoint dragCursorStart_;
  QPoint dragWindowStart_;
  QEventLoop* modalLoop_ = nullptr;
  QTimer raiseTimer_;

  std::optional<Qt::WindowFlags> flagsApplied_;
  bool iconApplied_ = false;
  std::string iconName_;
  ScreenPicture picture_;
  std::unordered_map<forms::Control*, QWidget*> children_;
  forms::Control* focusApplied_ = nullptr;
  // The window's content and key when its key-colour mask was last made, and that mask.
  QImage lastContent_;
  std::optional<forms::OleColor> lastKey_;
  QRegion lastVisible_;
  // The shape given to the window, in device pixels; none while it is whole.
  std::optional<QRegion> shape_;
  bool focusOnActivate_ = false;
};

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
