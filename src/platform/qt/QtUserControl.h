// The window of a user control (a control the program paints itself) on a form's window.
//
// Implemented features:
//  [X] The control's displayed picture, unscaled at the top-left, cut to its window region.
//  [X] The mouse pointer it asks for (the custom pointer is a hand).
//  [X] Mouse press, move (also without a button), release, click and double click, in pixels
//      relative to the control; keys (down, up, and press for text characters); focus in and out.
//  [X] One notice when the pointer leaves after the control asked for it.
#pragma once

#include <QImage>
#include <QWidget>
#include <optional>
#include <vector>

#include "forms/MessageWindow.h"
#include "forms/PropertyBag.h"
#include "forms/Region.h"
#include "forms/UserControl.h"

class QPainter;

namespace qtplatform {

class UserControlWidget : public QWidget {
  Q_OBJECT

 public:
  UserControlWidget(forms::UserControl& control, QWidget* parent);
  ~UserControlWidget() override;

  // Brings picture, shape and pointer up to date with the control.
  void SyncFromControl();
  // The control is going away; this widget goes with its window later.
  void Detach();

  // Sends the control of `window` PointerLeft once, when the pointer is (or next goes) outside it.
  static void RequestLeaveNotice(forms::WindowHandle window);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void PaintTextRuns(QPainter& painter, const std::vector<forms::TextRun>& runs);
  void SendMouse(forms::MouseEventType type, int button, const QMouseEvent& event);
  void DeliverLeaveNotice();

  forms::UserControl* control_;
  forms::WindowHandle handle_;
  forms::PictureRef imageSource_;
  QImage image_;
  std::optional<forms::Region> region_;
  bool regionApplied_ = false;
  int pointer_ = -1;
  // A left press on the control that a release on it turns into a click.
  bool leftPressed_ = false;
  bool leaveRequested_ = false;
};

}  // namespace qtplatform
