#include "platform/qt/QtUserControl.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <memory>
#include <string>
#include <unordered_map>

#include "forms/ControlHookChain.h"
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "forms/TextLines.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtKeyMask.h"
#include "platform/qt/QtWindow.h"

namespace qtplatform {
namespace {

std::unordered_map<const forms::UserControl*, UserControlWidget*>& Widgets() {
  static std::unordered_map<const forms::UserControl*, UserControlWidget*> widgets;
  return widgets;
}

// The hooks on each control's window, from the first hook until the window ends. A control is
// hooked when it loads, before its form has a window and so before its widget exists. Shared, so
// that a chain outlives the end of its window while an event still runs in it.
std::unordered_map<const forms::UserControl*, std::shared_ptr<forms::ControlHookChain>>&
HookChains() {
  static std::unordered_map<const forms::UserControl*, std::shared_ptr<forms::ControlHookChain>>
      chains;
  return chains;
}

}  // namespace

// Stands in front of the widget's event(): the events the control's hooks may see go through
// them, with event() as the window's own handling; every other event passes untouched.
class UserControlWidget::HookFilter final : public QObject {
 public:
  explicit HookFilter(UserControlWidget& widget) : widget_(widget) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &widget_ || widget_.control_ == nullptr) return false;
    switch (event->type()) {
      case QEvent::MouseMove: {
        const auto& move = static_cast<const QMouseEvent&>(*event);
        const QPoint at = move.position().toPoint();
        const forms::ControlEvent pointerMoved{forms::ControlEventKind::PointerMoved,
                                               ToButtonMask(move.buttons()),
                                               ToShiftMask(move.modifiers()), at.x(), at.y()};
        return widget_.DeliverThroughHooks(pointerMoved, *event);
      }
      case QEvent::Leave:
        // Without a request the departure is no news to the control.
        return widget_.DeliverLeaveNotice(*event);
      default:
        return false;
    }
  }

 private:
  UserControlWidget& widget_;
};

UserControlWidget::UserControlWidget(forms::UserControl& control, QWidget* parent)
    : QWidget(parent), control_(&control), key_(&control) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The control tracks the pointer over itself (hover looks).
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  hookFilter_ = std::make_unique<HookFilter>(*this);
  installEventFilter(hookFilter_.get());
  Widgets()[key_] = this;
}

UserControlWidget::~UserControlWidget() {
  const auto it = Widgets().find(key_);
  if (it != Widgets().end() && it->second == this) Widgets().erase(it);
}

void UserControlWidget::Detach() {
  control_ = nullptr;
  const auto it = Widgets().find(key_);
  if (it != Widgets().end() && it->second == this) Widgets().erase(it);
}

void UserControlWidget::SyncFromControl() {
  if (control_ == nullptr) return;
  if (picture_.Set(control_->DisplayedImage())) update();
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
    switch (*pointer_) {
      case forms::PointerShape::Hand:
        setCursor(Qt::PointingHandCursor);
        break;
      case forms::PointerShape::Arrow:
        setCursor(Qt::ArrowCursor);
        break;
      case forms::PointerShape::Default:
        unsetCursor();
        break;
    }
  }
}

void UserControlWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QImage canvas = NewCanvas(size(), DeviceRatio(painter));
  std::optional<QColor> key;
  // Pixels the control never painted (outside its shape, or all of a bodyless style) show the
  // form's background colour.
  if (control_ != nullptr) {
    const forms::Form& form = control_->Parent();
    canvas.fill(ToQColor(forms::DrawnColor(form.BackColor())));
    if (form.KeyColor()) key = ToQColor(forms::DrawnColor(*form.KeyColor()));
  }
  {
    QPainter canvasPainter(&canvas);
    picture_.Draw(canvasPainter, QPoint(0, 0));
  }
  // On a window with an alpha channel the key pixels are transparent and text blends with what
  // lies below; on one that a shape cuts, text stays unblended over them.
  const bool alpha = window()->testAttribute(Qt::WA_TranslucentBackground);
  if (alpha && key) ClearKeyPixels(canvas, *key);
  if (picture_.Source()) {
    PaintTextRuns(canvas, picture_.Source()->TextRuns(), alpha ? std::nullopt : key);
  }
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPoint(0, 0), canvas);
}

// The caption travels beside the picture's pixels: each run is drawn at its text cell's top-left,
// line by line, and never over the pixels the picture covers.
void UserControlWidget::PaintTextRuns(QImage& canvas, const std::vector<forms::TextRun>& runs,
                                      const std::optional<QColor>& cutKey) {
  for (const forms::TextRun& run : runs) {
    const QFont font = ToQFont(run.font);
    const QFontMetrics metrics(font);
    const std::vector<std::string> lines = forms::SplitLines(run.text);
    DrawText(canvas, font, ToQColor(run.color), cutKey, [&](QPainter& painter) {
      painter.setClipRegion(QRegion(rect()).subtracted(ToQRegion(run.covered)));
      int y = run.y + metrics.ascent();
      for (const std::string& line : lines) {
        painter.drawText(QPoint(run.x, y), ToQString(line));
        y += metrics.lineSpacing();
      }
    });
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

// Keys go to the form, which hands them to its focus control: this one, as the focus follows.
void UserControlWidget::keyPressEvent(QKeyEvent* event) {
  if (control_ == nullptr) return;
  forms::Form& form = control_->Parent();
  const int shift = ToShiftMask(event->modifiers());
  const QString text = event->text();
  const char character =
      text.size() == 1 && text[0].unicode() < 0x80 ? static_cast<char>(text[0].unicode()) : '\0';
  forms::Dispatch([&] {
    SendFormKey(form, *event);
    if (character != '\0') form.CharacterTyped(character, shift);
  });
}

void UserControlWidget::keyReleaseEvent(QKeyEvent* event) {
  if (control_ == nullptr) return;
  forms::Form& form = control_->Parent();
  forms::Dispatch([&] { SendFormKey(form, *event); });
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

forms::HookResult UserControlWidget::HookEvents(forms::UserControl& control,
                                                forms::ControlEventHook& hook) {
  if (!control.HasWindow()) return forms::HookResult{forms::HookStatus::NoSuchWindow, 0};
  std::shared_ptr<forms::ControlHookChain>& chain = HookChains()[&control];
  if (!chain) chain = std::make_shared<forms::ControlHookChain>();
  chain->Add(hook);
  return forms::HookResult{forms::HookStatus::Hooked, 0};
}

void UserControlWidget::UnhookEvents(forms::UserControl& control, forms::ControlEventHook& hook) {
  const auto it = HookChains().find(&control);
  if (it != HookChains().end()) it->second->Remove(hook);
}

void UserControlWidget::EndWindow(forms::UserControl& control) {
  if (const auto widget = Widgets().find(&control); widget != Widgets().end()) {
    widget->second->leaveRequested_ = false;
  }
  const auto it = HookChains().find(&control);
  if (it == HookChains().end()) return;
  const std::shared_ptr<forms::ControlHookChain> chain = it->second;
  HookChains().erase(it);
  chain->End();
}

bool UserControlWidget::DeliverThroughHooks(const forms::ControlEvent& event, QEvent& qtEvent) {
  const auto it = HookChains().find(key_);
  if (it == HookChains().end() || it->second->Count() == 0) return false;
  const std::shared_ptr<forms::ControlHookChain> chain = it->second;
  forms::Dispatch([&] {
    chain->Deliver(event, [this, &qtEvent] {
      this->event(&qtEvent);
      return forms::EventResult::Default;
    });
  });
  // The event has been handled here, or kept from the widget by a hook.
  return true;
}

void UserControlWidget::RequestLeaveNotice(forms::UserControl& control) {
  if (!control.HasWindow()) return;
  const auto it = Widgets().find(&control);
  if (it == Widgets().end()) return;
  UserControlWidget* widget = it->second;
  widget->leaveRequested_ = true;
  // A pointer that is not over the control has left it already; the notice still comes later,
  // from the event loop, never inside the request.
  if (!widget->underMouse()) {
    QTimer::singleShot(0, widget, [widget] {
      if (widget->underMouse()) return;
      QEvent leave(QEvent::Leave);
      widget->DeliverLeaveNotice(leave);
    });
  }
}

bool UserControlWidget::DeliverLeaveNotice(QEvent& leave) {
  if (!leaveRequested_ || control_ == nullptr) return false;
  leaveRequested_ = false;
  return DeliverThroughHooks(forms::ControlEvent{forms::ControlEventKind::PointerLeft, 0, 0, 0, 0},
                             leave);
}

}  // namespace qtplatform
