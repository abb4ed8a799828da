#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <utility>

#include "forms/Runtime.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtUserControl.h"
#include "platform/qt/QtWindow.h"

// A form window's input: the mouse and its drags, the keys the form acts on, and the focus.

namespace qtplatform {

void FormWindow::GiveFocusToControl() {
  if (form_ == nullptr) return;
  focusApplied_ = form_->FocusControl();
  const auto it = children_.find(focusApplied_);
  if (it == children_.end() || it->second == nullptr) return;
  // The focus is drawn from the start, as for a focus the Tab key moved: check boxes and buttons
  // show theirs only then.
  setAttribute(Qt::WA_KeyboardFocusChange);
  it->second->setFocus(Qt::OtherFocusReason);
}

void FormWindow::SendMouse(forms::MouseEventType type, int button, const QMouseEvent& event) {
  if (form_ == nullptr) return;
  forms::Form* form = form_;
  const QPoint at = event.position().toPoint();
  const int shift = ToShiftMask(event.modifiers());
  forms::Dispatch([&] { form->MouseEvent(type, button, shift, at.x(), at.y()); });
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  if (dragging_) return;
  systemMoving_ = false;
  pressedAt_ = event->globalPosition().toPoint();
  const int button = ToButtonMask(event->button());
  if (button != 0) SendMouse(forms::MouseEventType::Down, button, *event);
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    if ((event->buttons() & Qt::LeftButton) == 0) {
      EndDrag();
    } else {
      FollowMouse(event->globalPosition().toPoint());
    }
    return;
  }
  if (systemMoving_) {
    // Qt replays the last position with the button still down when the window manager's move
    // ends; passed on, it would start another move that no button release ever ends.
    if (event->buttons() != Qt::NoButton) return;
    systemMoving_ = false;
  }
  SendMouse(forms::MouseEventType::Move, ToButtonMask(event->buttons()), *event);
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) pressedAt_.reset();
  if (dragging_) {
    // The release ends the drag and belongs to it, as with a window manager's move.
    FollowMouse(event->globalPosition().toPoint());
    EndDrag();
    return;
  }
  if (std::exchange(systemMoving_, false)) return;  // The release that ended the move.
  const int button = ToButtonMask(event->button());
  if (button != 0) SendMouse(forms::MouseEventType::Up, button, *event);
}

void FormWindow::StartDrag() {
  if (form_ == nullptr || dragging_ || systemMoving_ || !isVisible()) return;
  if (QGuiApplication::mouseButtons() == Qt::NoButton) return;
  // The window manager moves its own windows best (snapping, screen edges). A window that
  // bypasses it, or a desktop without one, is moved here from the mouse events.
  if (!BypassesWindowManager() && windowHandle() != nullptr && windowHandle()->startSystemMove()) {
    systemMoving_ = true;
    // moveEvent writes the new place back. The form never hears the end of this move: the
    // window's last place arrives after the button's release, if at all before the next press.
    return;
  }
  dragging_ = true;
  dragCursorStart_ = pressedAt_.value_or(QCursor::pos());
  dragWindowStart_ = pos();
  grabMouse();
}

void FormWindow::FollowMouse(const QPoint& globalPos) {
  const QPoint target = dragWindowStart_ + (globalPos - dragCursorStart_);
  if (pos() != target) move(target);
}

void FormWindow::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  releaseMouse();
  WriteBackPosition();
  if (form_ == nullptr) return;
  forms::Form* form = form_;
  forms::Dispatch([form] { form->DragEnded(); });
}

// The keys of the desktop's own widgets that the form acts on in their place: Esc anywhere (the
// cancel button), Enter going down in a one-line entry, on a check box or a closed list (the
// default button), Space and Enter on a command button. A user control hands the form every key
// itself.
bool FormWindow::IsFormKey(const QObject* watched, const QKeyEvent& key) {
  const forms::Key code = ToKey(key.key());
  if (qobject_cast<const UserControlWidget*>(watched) != nullptr) return false;
  if (code == forms::Key::Escape) return true;
  if (qobject_cast<const QPushButton*>(watched) != nullptr) {
    return code == forms::Key::Enter || code == forms::Key::Space;
  }
  if (qobject_cast<const QLineEdit*>(watched) != nullptr ||
      qobject_cast<const QCheckBox*>(watched) != nullptr ||
      qobject_cast<const QComboBox*>(watched) != nullptr) {
    return code == forms::Key::Enter && key.type() == QEvent::KeyPress;
  }
  return false;
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  // Keys on the window itself, where no control has the keyboard.
  const forms::Key code = ToKey(event->key());
  if (form_ != nullptr && (code == forms::Key::Escape || code == forms::Key::Enter)) {
    forms::Form* form = form_;
    forms::Dispatch([form, event] { SendFormKey(*form, *event); });
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormWindow::keyReleaseEvent(QKeyEvent* event) {
  if (form_ != nullptr && ToKey(event->key()) == forms::Key::Escape) {
    forms::Form* form = form_;
    forms::Dispatch([form, event] { SendFormKey(*form, *event); });
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void SendFormKey(forms::Form& form, const QKeyEvent& key) {
  // A held key repeats its press; only the real release counts as one.
  if (key.type() == QEvent::KeyRelease && key.isAutoRepeat()) return;
  const forms::Key code = ToKey(key.key());
  const forms::KeyEventType type =
      key.type() == QEvent::KeyPress ? forms::KeyEventType::Down : forms::KeyEventType::Up;
  form.KeyEvent(type, code, ToShiftMask(key.modifiers()));
}

bool FormWindow::focusNextPrevChild(bool next) {
  // Tab and Shift+Tab (and Qt's own moves of the focus) follow the form's tab order.
  if (form_ == nullptr) return QWidget::focusNextPrevChild(next);
  forms::Form* form = form_;
  forms::Dispatch([form, next] {
    form->MoveFocus(next ? forms::FocusStep::Next : forms::FocusStep::Previous);
  });
  return true;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
      form_ != nullptr) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (IsFormKey(watched, key)) {
      forms::Form* form = form_;
      forms::Dispatch([form, &key] { SendFormKey(*form, key); });
      return true;
    }
  }
  if (event->type() == QEvent::FocusIn && form_ != nullptr && !syncing_) {
    // The user moved the focus (a click): the form's focus control follows, so that
    // the program's own SetFocus later moves it back, even to the control it named before.
    for (const auto& [control, widget] : children_) {
      if (widget != watched || control == focusApplied_) continue;
      focusApplied_ = control;
      forms::Form* form = form_;
      forms::Control* focused = control;
      forms::Dispatch([form, focused] { form->SetFocusControl(focused); });
      break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qtplatform
