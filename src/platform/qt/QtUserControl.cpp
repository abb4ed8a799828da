#include "platform/qt/QtUserControl.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTimer>
#include <unordered_map>

#include "forms/Form.h"
#include "forms/Runtime.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtKeyMask.h"

namespace qtplatform {
namespace {

std::unordered_map<forms::WindowHandle, UserControlWidget*>& Widgets() {
  static std::unordered_map<forms::WindowHandle, UserControlWidget*> widgets;
  return widgets;
}

}  // namespace

UserControlWidget::UserControlWidget(forms::UserControl& control, QWidget* parent)
    : QWidget(parent), control_(&control), handle_(control.Handle()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The control tracks the pointer over itself (hover looks).
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  Widgets()[handle_] = this;
}

UserControlWidget::~UserControlWidget() {
  const auto it = Widgets().find(handle_);
  if (it != Widgets().end() && it->second == this) Widgets().erase(it);
}

void UserControlWidget::Detach() {
  control_ = nullptr;
  const auto it = Widgets().find(handle_);
  if (it != Widgets().end() && it->second == this) Widgets().erase(it);
}

void UserControlWidget::SyncFromControl() {
  if (control_ == nullptr) return;
  if (imageSource_ != control_->DisplayedImage()) {
    imageSource_ = control_->DisplayedImage();
    image_ = imageSource_ ? ToQImage(*imageSource_) : QImage();
    update();
  }
  if (!regionApplied_ || region_ != control_->WindowRegion()) {
    regionApplied_ = true;
    region_ = control_->WindowRegion();
    if (region_) {
      setMask(WindowMask(ToQRegion(*region_)));
    } else {
      clearMask();
    }
  }
  if (pointer_ != control_->MousePointer()) {
    pointer_ = control_->MousePointer();
    switch (pointer_) {
      case forms::kPointerCustom:
        setCursor(Qt::PointingHandCursor);
        break;
      case forms::kPointerArrow:
        setCursor(Qt::ArrowCursor);
        break;
      default:
        unsetCursor();
        break;
    }
  }
}

void UserControlWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // Pixels the control never painted (outside its shape, or all of a bodyless style) show the
  // form behind it.
  if (control_ != nullptr) {
    painter.fillRect(rect(), ToQColor(forms::DrawnColor(control_->Parent().BackColor())));
  }
  if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
  if (imageSource_) PaintTextRuns(painter, imageSource_->TextRuns());
}

// The caption travels beside the picture's pixels: each run is drawn at its text cell's top-left,
// without antialiasing (the pixels below may be the form's see-through key colour), line by line,
// and never over the pixels the picture covers.
void UserControlWidget::PaintTextRuns(QPainter& painter, const std::vector<forms::TextRun>& runs) {
  for (const forms::TextRun& run : runs) {
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(ToQRegion(run.covered)));
    QFont font = ToQFont(run.font);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(ToQColor(run.color));
    const QFontMetrics metrics(font);
    const QStringList lines =
        ToQString(run.text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    int y = run.y + metrics.ascent();
    for (const QString& line : lines) {
      painter.drawText(QPoint(run.x, y), line);
      y += metrics.lineSpacing();
    }
    painter.restore();
  }
}

void UserControlWidget::SendMouse(forms::MouseEventType type, int button,
                                  const QMouseEvent& event) {
  if (control_ == nullptr) return;
  forms::UserControl* control = control_;
  const QPoint at = event.position().toPoint();
  const int shift = ToShiftMask(event.modifiers());
  forms::Dispatch([&] { control->MouseEvent(type, button, shift, at.x(), at.y()); });
}

void UserControlWidget::mousePressEvent(QMouseEvent* event) {
  const int button = ToButtonMask(event->button());
  if (button == 0) return;
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
  SendMouse(forms::MouseEventType::Down, button, *event);
}

void UserControlWidget::mouseMoveEvent(QMouseEvent* event) {
  SendMouse(forms::MouseEventType::Move, ToButtonMask(event->buttons()), *event);
}

void UserControlWidget::mouseReleaseEvent(QMouseEvent* event) {
  const int button = ToButtonMask(event->button());
  if (button == 0) return;
  const bool click = event->button() == Qt::LeftButton && leftPressed_ &&
                     rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) leftPressed_ = false;
  SendMouse(forms::MouseEventType::Up, button, *event);
  // The release may have unloaded the form; control_ says whether the control is still there.
  if (click && control_ != nullptr) {
    forms::UserControl* control = control_;
    forms::Dispatch([control] { control->Clicked(); });
  }
}

void UserControlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is the double click itself; its release is a plain
  // release, not another click.
  if (event->button() != Qt::LeftButton) {
    mousePressEvent(event);
    return;
  }
  leftPressed_ = false;
  if (control_ == nullptr) return;
  forms::UserControl* control = control_;
  forms::Dispatch([control] { control->DoubleClicked(); });
}

void UserControlWidget::keyPressEvent(QKeyEvent* event) {
  if (control_ == nullptr) return;
  forms::UserControl* control = control_;
  const int keyCode = ToVirtualKey(event->key());
  const int shift = ToShiftMask(event->modifiers());
  const QString text = event->text();
  const int character = text.size() == 1 && text[0].unicode() < 0x80 ? text[0].unicode() : 0;
  forms::Dispatch([&] {
    if (keyCode != 0) control->KeyEvent(forms::KeyEventType::Down, keyCode, shift);
    if (character != 0) control->KeyEvent(forms::KeyEventType::Press, character, shift);
  });
}

void UserControlWidget::keyReleaseEvent(QKeyEvent* event) {
  if (control_ == nullptr || event->isAutoRepeat()) return;
  forms::UserControl* control = control_;
  const int keyCode = ToVirtualKey(event->key());
  const int shift = ToShiftMask(event->modifiers());
  if (keyCode != 0) {
    forms::Dispatch([&] { control->KeyEvent(forms::KeyEventType::Up, keyCode, shift); });
  }
}

void UserControlWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (control_ == nullptr) return;
  forms::UserControl* control = control_;
  forms::Dispatch([control] { control->FocusEntered(); });
}

void UserControlWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (control_ == nullptr) return;
  forms::UserControl* control = control_;
  forms::Dispatch([control] { control->FocusExited(); });
}

void UserControlWidget::leaveEvent(QEvent* /*event*/) {
  DeliverLeaveNotice();
}

void UserControlWidget::RequestLeaveNotice(forms::WindowHandle window) {
  const auto it = Widgets().find(window);
  if (it == Widgets().end()) return;
  UserControlWidget* widget = it->second;
  widget->leaveRequested_ = true;
  // A pointer that is not over the control has left it already; the notice still comes later,
  // from the event loop, never inside the request.
  if (!widget->underMouse()) {
    QTimer::singleShot(0, widget, [widget] {
      if (!widget->underMouse()) widget->DeliverLeaveNotice();
    });
  }
}

void UserControlWidget::DeliverLeaveNotice() {
  if (!leaveRequested_ || control_ == nullptr) return;
  leaveRequested_ = false;
  forms::UserControl* control = control_;
  forms::Dispatch([control] { control->PointerLeft(); });
}

}  // namespace qtplatform
