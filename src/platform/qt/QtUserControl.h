// The window of a user control (a control the program paints itself) on a form's window.
//
// Implemented features:
//  [X] The control's displayed picture, unscaled at the top-left, cut to its window region, with
//      its caption smoothed except over the form's key colour where a shape cuts it; on a window
//      with an alpha channel the key pixels are transparent. On a screen of another scale the
//      picture is enlarged without smoothing, so that its pixels and the region still coincide,
//      and its caption is drawn at the screen's own resolution.
//  [X] The mouse pointer it asks for (the custom pointer is a hand).
//  [X] Mouse press, move (also without a button), release, click and double click, in pixels
//      relative to the control; focus in and out; keys (down and up, and the characters they type)
//      through the form (Form::KeyEvent, Form::CharacterTyped).
//  [X] Hooks on the control's window: an event filter on the widget runs each pointer move, and
//      each requested departure, through the control's hooks (forms::ControlHookChain) as
//      PointerMoved and PointerLeft events, with the widget's own event() as the own handling.
//      Hooks put on a control before its widget exists take effect when the widget comes.
//  [X] One PointerLeft event when the pointer leaves after the control asked for it.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "forms/ControlEvents.h"
#include "forms/Region.h"
#include "forms/UserControl.h"
#include "platform/qt/QtPicture.h"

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

  // The platform's hook services (forms::Platform) for user controls on this desktop.
  static forms::HookResult HookEvents(forms::UserControl& control, forms::ControlEventHook& hook);
  static void UnhookEvents(forms::UserControl& control, forms::ControlEventHook& hook);
  static void EndWindow(forms::UserControl& control);
  // Sends the control's window one PointerLeft event, when the pointer is (or next goes) outside
  // it.
  static void RequestLeaveNotice(forms::UserControl& control);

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

 private:
  class HookFilter;
  // `cutKey`: the key colour a window mask cuts away, over which the text stays unsmoothed.
  void PaintTextRuns(QImage& canvas, const std::vector<forms::TextRun>& runs,
                     const std::optional<QColor>& cutKey);
  void SendMouse(forms::MouseEventType type, int button, const QMouseEvent& event);
  // Runs `event` (the widget's own `qtEvent`) through the control's hooks. False when the control
  // has no hooks: the event then takes its ordinary way.
  bool DeliverThroughHooks(const forms::ControlEvent& event, QEvent& qtEvent);
  // Delivers a requested departure notice (`leave` is the widget's own event for it); false when
  // none was requested.
  bool DeliverLeaveNotice(QEvent& leave);

  // Goes before the QWidget part of this widget, so that nothing that part still sends on its way
  // out reaches the hooks.
  std::unique_ptr<HookFilter> hookFilter_;
  forms::UserControl* control_;
  // The control this widget shows; stays when the control goes (Detach).
  const forms::UserControl* key_;
  ScreenPicture picture_;
  std::optional<forms::Region> region_;
  bool regionApplied_ = false;
  std::optional<forms::PointerShape> pointer_;  // none until the first sync
  // A left press on the control that a release on it turns into a click.
  bool leftPressed_ = false;
  bool leaveRequested_ = false;
};

}  // namespace qtplatform
