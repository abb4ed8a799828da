#include "platform/qt/QtWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "forms/Resources.h"
#include "forms/Runtime.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtKeyMask.h"
#include "platform/qt/QtStayOnTop.h"
#include "platform/qt/QtUserControl.h"
#include "platform/qt/QtWindowShape.h"

namespace qtplatform {
namespace {

// How often a floating window raises itself where nothing says that it was covered.
constexpr int kRaiseIntervalMs = 500;
// The least time between two raises on notice: another program that also keeps its window on top
// would otherwise take turns with us as fast as the X server goes.
constexpr int kRaiseGapMs = 250;

forms::ScreenMetrics Metrics() {
  return forms::GetPlatform().Screen();
}

// Form coordinates count from the primary screen's top-left corner.
QPoint ScreenOrigin() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().topLeft() : QPoint();
}

Qt::Alignment ToQtAlignment(forms::Alignment alignment) {
  switch (alignment) {
    case forms::Alignment::Right:
      return Qt::AlignRight;
    case forms::Alignment::Center:
      return Qt::AlignHCenter;
    case forms::Alignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

QColor Resolved(forms::OleColor color) {
  return ToQColor(forms::DrawnColor(color));
}

// An image control: its picture unscaled at the top-left corner, and a left click (press and
// release on it) reported as a click.
class ImageWidget : public QWidget {
 public:
  ImageWidget(QWidget* parent, std::function<void()> onClick)
      : QWidget(parent), onClick_(std::move(onClick)) {}

  void SetPicture(const std::shared_ptr<const forms::Bitmap>& picture) {
    if (picture_.Set(picture)) update();
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    picture_.Draw(painter, QPoint(0, 0));
  }
  void mousePressEvent(QMouseEvent* event) override {
    pressed_ = event->button() == Qt::LeftButton;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
  ScreenPicture picture_;
  bool pressed_ = false;
};

// The child widget kind a text box needs.
bool IsMultiLineWidget(const QWidget* widget) {
  return qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

// Whether windows are bringing their shapes up to date right now, as the event loop is about to
// wait: a change asked for then needs a pass of the loop of its own.
bool gApplyingShapes = false;

}  // namespace

FormWindow::FormWindow(forms::Form& form) : form_(&form) {
  // Each pass of the event loop starts by telling whether it may wait (aboutToBlock) or not
  // (awake): either way, the handlers of the pass before are done.
  if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread())) {
    connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &FormWindow::ApplyShapeUpdate);
    connect(loop, &QAbstractEventDispatcher::awake, this, &FormWindow::ApplyShapeUpdate);
  }
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Handlers see mouse moves without a button too, as they do on the form's home platform.
  setMouseTracking(true);
  connect(&raiseTimer_, &QTimer::timeout, this, [this] {
    if (!isVisible()) return;
    // An open popup menu (the tray menu, perhaps popped up over the digits) stays in front; a
    // raise on notice waits until it has gone.
    if (QApplication::activePopupWidget() != nullptr) {
      if (raiseTimer_.isSingleShot()) raiseTimer_.start(kRaiseGapMs);
      return;
    }
    raise();
    lastRaised_.start();
  });
}

FormWindow::~FormWindow() {
  StopWatchingCovering(*this);
}

void FormWindow::SyncFromForm() {
  if (form_ == nullptr) return;
  if (syncing_) {
    // Something this sync did changed the form again; go round once more when it is done.
    resyncWanted_ = true;
    return;
  }
  syncing_ = true;
  canvas_ = QImage();
  do {
    resyncWanted_ = false;
    ChooseSeeThrough();
    SyncFlags();
    const QString title = ToQString(form_->Caption());
    if (windowTitle() != title) setWindowTitle(title);
    SyncIcon();
    SyncPicture();
    SyncGeometry();
    SyncControls();
    SyncVisibility();
  } while (resyncWanted_ && form_ != nullptr);
  syncing_ = false;
  if (form_ != nullptr) trace_.Record(*form_);
}

bool FormWindow::BypassesWindowManager() const {
  return form_ != nullptr && form_->Topmost() && !form_->ActivatesOnShow();
}

Qt::WindowFlags FormWindow::WantedFlags() const {
  Qt::WindowFlags flags = form_->ShowInTaskbar() ? Qt::Window : Qt::Tool;
  switch (form_->GetBorderStyle()) {
    case forms::BorderStyle::None:
      flags |= Qt::FramelessWindowHint;
      break;
    case forms::BorderStyle::FixedDialog:
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      break;
    case forms::BorderStyle::FixedSingle:
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
      break;
    case forms::BorderStyle::Sizable:
      break;
  }
  if (form_->Topmost()) flags |= Qt::WindowStaysOnTopHint;
  if (!form_->ActivatesOnShow()) flags |= Qt::WindowDoesNotAcceptFocus;
  // A window the window manager does not manage stays above an active full-screen window (it
  // raises itself again when covered) and is never given the focus.
  if (BypassesWindowManager()) flags |= Qt::BypassWindowManagerHint;
  return flags;
}

void FormWindow::SyncFlags() {
  const Qt::WindowFlags wanted = WantedFlags();
  setAttribute(Qt::WA_ShowWithoutActivating, !form_->ActivatesOnShow());
  // Qt adds hints of its own to the flags it is given, so compare with what was asked last time.
  if (flagsApplied_ && *flagsApplied_ == wanted) return;
  flagsApplied_ = wanted;
  // New flags hide the window; SyncVisibility shows it again when the form is visible.
  setWindowFlags(wanted);
}

void FormWindow::SyncIcon() {
  if (iconApplied_ && iconName_ == form_->Icon()) return;
  iconApplied_ = true;
  iconName_ = form_->Icon();
  if (iconName_.empty()) {
    setWindowIcon(QIcon());
    return;
  }
  const QImage image = ToQImage(forms::DecodePicture(resources::Find(iconName_)));
  setWindowIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

void FormWindow::SyncPicture() {
  picture_.Set(form_->Picture());
}

QRect FormWindow::ToPixels(int left, int top, int width, int height) const {
  const forms::ScreenMetrics m = Metrics();
  return QRect(forms::TwipsToPixels(left, m.twipsPerPixelX),
               forms::TwipsToPixels(top, m.twipsPerPixelY),
               forms::TwipsToPixels(width, m.twipsPerPixelX),
               forms::TwipsToPixels(height, m.twipsPerPixelY));
}

void FormWindow::SyncGeometry() {
  const QRect wanted = ToPixels(form_->Left(), form_->Top(), form_->Width(), form_->Height());
  const QSize size(std::max(1, wanted.width()), std::max(1, wanted.height()));
  // Only a sizable border lets the user resize a window; every other one says so to the window
  // manager (tiling ones float such windows).
  if (form_->GetBorderStyle() != forms::BorderStyle::Sizable) {
    if (minimumSize() != size || maximumSize() != size) setFixedSize(size);
  } else {
    if (minimumSize() != QSize(0, 0)) setMinimumSize(0, 0);
    if (maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (this->size() != size) resize(size);
  }
  // A window being dragged goes where the mouse takes it. The form's Left and Top stay at the
  // drag's start until the drag ends and writes the new place back.
  if (dragging_) return;
  // pos() is the outer (frame) position, which is what the form's Left and Top mean.
  const QPoint position = wanted.topLeft() + ScreenOrigin();
  if (pos() != position) move(position);
}

void FormWindow::SyncControls() {
  // The tab order is the form's own (focusNextPrevChild), not Qt's chain of child widgets.
  for (forms::Control* control : form_->Controls()) {
    switch (control->Kind()) {
      case forms::ControlKind::TextBox:
        SyncTextBox(static_cast<forms::TextBox&>(*control));
        break;
      case forms::ControlKind::CommandButton:
        SyncButton(static_cast<forms::CommandButton&>(*control));
        break;
      case forms::ControlKind::Label:
        break;  // Painted by the window itself.
      case forms::ControlKind::UserControl:
        SyncUserControl(static_cast<forms::UserControl&>(*control));
        break;
      case forms::ControlKind::Frame:
        break;  // Painted by the window itself.
      case forms::ControlKind::Image:
        SyncImage(static_cast<forms::Image&>(*control));
        break;
      case forms::ControlKind::CheckBox:
        SyncCheckBox(static_cast<forms::CheckBox&>(*control));
        break;
      case forms::ControlKind::ComboBox:
        SyncComboBox(static_cast<forms::ComboBox&>(*control));
        break;
    }
  }
}

void FormWindow::SyncTextBox(forms::TextBox& box) {
  QWidget*& widget = children_[&box];
  if (widget != nullptr && IsMultiLineWidget(widget) != box.MultiLine()) {
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
  }
  if (widget == nullptr) {
    // User edits go back into the text box; the text set from the form does not (textEdited
    // and the syncing_ guard), so the two never chase each other.
    if (box.MultiLine()) {
      auto* edit = new QPlainTextEdit(this);
      connect(edit, &QPlainTextEdit::textChanged, this, [this, &box, edit] {
        if (form_ == nullptr || syncing_) return;
        const std::string text = ToUtf8(edit->toPlainText());
        forms::Dispatch([&] { box.SetText(text); });
      });
      widget = edit;
    } else {
      auto* edit = new QLineEdit(this);
      connect(edit, &QLineEdit::textEdited, this, [this, &box](const QString& text) {
        if (form_ == nullptr || syncing_) return;
        const std::string utf8 = ToUtf8(text);
        forms::Dispatch([&] { box.SetText(utf8); });
      });
      widget = edit;
    }
    widget->installEventFilter(this);
  }
  const QString text = ToQString(box.Text());
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (edit->text() != text) edit->setText(text);
    const Qt::Alignment alignment = ToQtAlignment(box.GetAlignment()) | Qt::AlignVCenter;
    if (edit->alignment() != alignment) edit->setAlignment(alignment);
    if (edit->isReadOnly() != box.Locked()) edit->setReadOnly(box.Locked());
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    if (plain->toPlainText() != text) plain->setPlainText(text);
    if (plain->isReadOnly() != box.Locked()) plain->setReadOnly(box.Locked());
    const forms::ScrollBars bars = box.GetScrollBars();
    const bool vertical = bars == forms::ScrollBars::Vertical || bars == forms::ScrollBars::Both;
    const bool horizontal =
        bars == forms::ScrollBars::Horizontal || bars == forms::ScrollBars::Both;
    plain->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    plain->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    // Without a horizontal bar, long lines wrap at the box's width.
    plain->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  }
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, Resolved(box.BackColor()));
  palette.setColor(QPalette::Text, Resolved(box.ForeColor()));
  if (widget->palette() != palette) widget->setPalette(palette);
  const QFont font = ToQFont(box.GetFont());
  if (widget->font() != font) widget->setFont(font);
  const QRect geometry = ToPixels(box.Left(), box.Top(), box.Width(), box.Height());
  if (widget->geometry() != geometry) widget->setGeometry(geometry);
  if (widget->isHidden() == box.Visible()) widget->setVisible(box.Visible());
}

void FormWindow::SyncButton(forms::CommandButton& button) {
  QWidget*& widget = children_[&button];
  if (widget == nullptr) {
    auto* push = new QPushButton(this);
    connect(push, &QPushButton::clicked, this, [this, &button] {
      if (form_ == nullptr) return;
      forms::Dispatch([&] { button.Click(); });
    });
    widget = push;
    push->installEventFilter(this);
  }
  auto* push = static_cast<QPushButton*>(widget);
  const QString text = ToQString(button.Caption());
  if (push->text() != text) push->setText(text);
  const QFont font = ToQFont(button.GetFont());
  if (push->font() != font) push->setFont(font);
  const QRect geometry = ToPixels(button.Left(), button.Top(), button.Width(), button.Height());
  if (push->geometry() != geometry) push->setGeometry(geometry);
  if (push->isHidden() == button.Visible()) push->setVisible(button.Visible());
}

void FormWindow::SyncImage(forms::Image& image) {
  QWidget*& widget = children_[&image];
  if (widget == nullptr) {
    widget = new ImageWidget(this, [this, &image] {
      if (form_ == nullptr) return;
      forms::Dispatch([&] { image.Click(); });
    });
  }
  static_cast<ImageWidget*>(widget)->SetPicture(image.Picture());
  const QRect geometry = ToPixels(image.Left(), image.Top(), image.Width(), image.Height());
  if (widget->geometry() != geometry) widget->setGeometry(geometry);
  if (widget->isHidden() == image.Visible()) widget->setVisible(image.Visible());
}

void FormWindow::SyncUserControl(forms::UserControl& control) {
  QWidget*& widget = children_[&control];
  if (widget == nullptr) {
    widget = new UserControlWidget(control, this);
    widget->installEventFilter(this);
  }
  static_cast<UserControlWidget*>(widget)->SyncFromControl();
  const QRect geometry = ToPixels(control.Left(), control.Top(), control.Width(), control.Height());
  if (widget->geometry() != geometry) widget->setGeometry(geometry);
  if (widget->isHidden() == control.Visible()) widget->setVisible(control.Visible());
}

void FormWindow::SyncVisibility() {
  const bool wanted = form_->IsLoaded() && form_->Visible();
  if (wanted) {
    // The shape follows what the window shows, so it is brought up to date before the window
    // appears and whenever the form changes while it is visible.
    if (isVisible()) {
      UpdateShapeSoon();
    } else {
      if (UpdateMask()) update();
      // Modal from its first appearance: a window mapped, unmapped and mapped again at once is
      // one a window manager may never show.
      if (form_->ShowingModally()) PrepareModality();
      ShowWindow();
      // Shown anew, perhaps as a new native window (new flags make one): watched anew.
      if (BypassesWindowManager()) KeepOnTop();
    }
  } else if (isVisible()) {
    hide();
    // A hidden window keeps no copies of its pixels (the setup window hides for a whole talk);
    // they are made again when it shows.
    canvas_ = QImage();
    lastContent_ = QImage();
    picture_.ReleaseCopies();
    GiveBackFreedMemory();
  }
  if (!wanted || !BypassesWindowManager()) StopKeepingOnTop();
  if (modalLoop_ != nullptr && !wanted) modalLoop_->quit();
  if (focusApplied_ != form_->FocusControl()) GiveFocusToControl();
}

void FormWindow::ShowWindow() {
  focusOnActivate_ = true;
  if (form_->GetBorderStyle() == forms::BorderStyle::FixedDialog) {
    create();
    OfferOnlyCloseButton(*windowHandle());
  }
  show();
  raise();
  if (form_->ActivatesOnShow()) activateWindow();
}

void FormWindow::KeepOnTop() {
  if (CoveringNoticesCome()) {
    raiseTimer_.stop();
    WatchCovering(*this, [this] { RaiseSoon(); });
  } else if (!raiseTimer_.isActive() || raiseTimer_.isSingleShot()) {
    raiseTimer_.setSingleShot(false);
    raiseTimer_.start(kRaiseIntervalMs);
  }
}

void FormWindow::StopKeepingOnTop() {
  raiseTimer_.stop();
  StopWatchingCovering(*this);
}

void FormWindow::RaiseSoon() {
  if (raiseTimer_.isActive()) return;
  const qint64 since = lastRaised_.isValid() ? lastRaised_.elapsed() : kRaiseGapMs;
  raiseTimer_.setSingleShot(true);
  raiseTimer_.start(static_cast<int>(std::max<qint64>(0, kRaiseGapMs - since)));
}

void FormWindow::ChooseSeeThrough() {
  // The native window's visual is fixed when it is made, so the choice comes before, and holds
  // for the window's life: a compositor that starts or stops later is seen by windows made later
  // (each timer start makes a new one).
  if (alphaSeeThrough_ || testAttribute(Qt::WA_WState_Created)) return;
  if (!form_->KeyColor() && !form_->WindowRegion()) return;
  alphaSeeThrough_ = CompositorBlendsWindows();
  if (alphaSeeThrough_) setAttribute(Qt::WA_TranslucentBackground);
}

void FormWindow::UpdateShapeSoon() {
  // Once the running handler is done, before the event loop waits again: the many changes one
  // handler makes (a button redrawn for each state it passes, say) cost one rendering of the
  // window, not one each, and take no extra pass of the loop.
  if (std::exchange(shapeUpdatePending_, true)) return;
  if (gApplyingShapes) {
    QMetaObject::invokeMethod(this, &FormWindow::ApplyShapeUpdate, Qt::QueuedConnection);
  }
}

void FormWindow::ApplyShapeUpdate() {
  if (!std::exchange(shapeUpdatePending_, false)) return;
  const bool applying = std::exchange(gApplyingShapes, true);
  // Most changes (a move, a caption that did not change) leave the pixels as they were. The new
  // pixels go to the screen at once, with the shape: a repaint posted for later would take the
  // event loop round once more, each second for the digits.
  if (form_ != nullptr && isVisible() && UpdateMask()) repaint();
  gApplyingShapes = applying;
}

bool FormWindow::UpdateMask() {
  // In device pixels: on a screen of scale 2 a digit's stroke may end half-way across a pixel of
  // the form, and the key colour beside it must go all the same.
  const qreal ratio = devicePixelRatioF();
  canvas_ = QImage();
  bool changed = true;
  std::optional<QRegion> shape;
  if (alphaSeeThrough_) {
    // The compositor shows the window through its alpha channel, key pixels and those outside
    // the region already transparent (Canvas). The input shape alone follows what is drawn:
    // clicks pass wherever the window is transparent.
    QImage content = Content(ratio);
    changed = content != lastContent_;
    if (changed) {
      lastVisible_ = OpaqueRegion(content);
      lastContent_ = std::move(content);
    }
    shape = lastVisible_;
  } else {
    if (const std::optional<forms::OleColor>& key = form_->KeyColor()) {
      QImage content = Content(ratio);
      changed = content != lastContent_;
      if (changed || key != lastKey_) {
        lastVisible_ = VisibleRegion(content, Resolved(*key));
        lastContent_ = std::move(content);
        lastKey_ = key;
      }
      shape = lastVisible_;
    } else {
      lastContent_ = QImage();
      lastKey_.reset();
    }
    if (const std::optional<forms::Region>& region = form_->WindowRegion()) {
      const QRegion pixels = ToDevicePixels(ToQRegion(*region), ratio);
      shape = shape ? *shape & pixels : pixels;
    }
  }
  if (shape != shape_) {
    shape_ = std::move(shape);
    SetWindowShape(*this, shape_, ShapeKindUsed());
    // The pixels the new shape uncovers are not announced: they are painted with the rest.
    changed = true;
  }
  return changed;
}

QImage FormWindow::Content(qreal ratio) {
  // The form's own drawing, kept: the window paints it (also inside the rendering of its child
  // widgets below) until the form changes.
  canvas_ = Canvas(ratio);
  const bool childShown = std::any_of(children_.begin(), children_.end(), [](const auto& child) {
    return child.second != nullptr && !child.second->isHidden();
  });
  return childShown ? RenderedContent(*this, ratio) : canvas_;
}

ShapeKind FormWindow::ShapeKindUsed() const {
  return alphaSeeThrough_ ? ShapeKind::ClickedOnly : ShapeKind::SeenAndClicked;
}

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

void FormWindow::paintEvent(QPaintEvent* /*event*/) {
  if (form_ == nullptr) return;
  QPainter painter(this);
  // Every pixel is replaced, transparent ones too.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const qreal ratio = DeviceRatio(painter);
  const bool canvasFits = !canvas_.isNull() && canvas_.devicePixelRatio() == ratio &&
                          canvas_.size() == CanvasSize(size(), ratio);
  painter.drawImage(QPoint(0, 0), canvasFits ? canvas_ : Canvas(ratio));
}

std::optional<QColor> FormWindow::KeyColor() const {
  if (!form_->KeyColor()) return std::nullopt;
  return Resolved(*form_->KeyColor());
}

QImage FormWindow::Canvas(qreal ratio) const {
  // Background in every device pixel, then the picture unscaled at the top-left: its transparent
  // pixels leave the background colour.
  QImage canvas = NewCanvas(size(), ratio, Resolved(form_->BackColor()));
  {
    QPainter painter(&canvas);
    picture_.Draw(painter, QPoint(0, 0));
  }
  const std::optional<QColor> key = KeyColor();
  if (alphaSeeThrough_ && key) ClearKeyPixels(canvas, *key);
  // With an alpha channel, text over the see-through pixels blends with what lies below.
  const std::optional<QColor> cutKey = alphaSeeThrough_ ? std::nullopt : key;
  // Labels and frames in their order on the form, later ones on top.
  for (const forms::Control* control : form_->Controls()) {
    if (!control->Visible()) continue;
    if (control->Kind() == forms::ControlKind::Label) {
      PaintLabel(canvas, static_cast<const forms::Label&>(*control), cutKey);
    } else if (control->Kind() == forms::ControlKind::Frame) {
      PaintFrame(canvas, static_cast<const forms::Frame&>(*control));
    }
  }
  if (alphaSeeThrough_ && form_->WindowRegion()) {
    // Outside the region, device pixel by device pixel as a window shape would cut it.
    const QRegion inside = ToDevicePixels(ToQRegion(*form_->WindowRegion()), ratio);
    canvas.setDevicePixelRatio(1);
    {
      QPainter painter(&canvas);
      painter.setClipRegion(QRegion(canvas.rect()).subtracted(inside));
      painter.setCompositionMode(QPainter::CompositionMode_Clear);
      painter.fillRect(canvas.rect(), Qt::transparent);
    }
    canvas.setDevicePixelRatio(ratio);
  }
  return canvas;
}

void FormWindow::PaintLabel(QImage& canvas, const forms::Label& label,
                            const std::optional<QColor>& cutKey) const {
  const QRect area = ToPixels(label.Left(), label.Top(), label.Width(), label.Height());
  if (!label.BackTransparent()) {
    QPainter(&canvas).fillRect(area, Resolved(form_->BackColor()));
    if (alphaSeeThrough_ && KeyColor()) ClearKeyPixels(canvas, *KeyColor());
  }
  QString text = ToQString(label.Caption());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.isEmpty()) return;

  // An auto-sized label fits its text already: a pixel of rounding must not cut off a stroke.
  const bool wraps = !label.AutoSize();
  const int flags = static_cast<int>(ToQtAlignment(label.GetAlignment()) | Qt::AlignTop |
                                     (wraps ? Qt::TextWordWrap : Qt::TextDontClip));
  const QFont font = ToQFont(label.GetFont());
  const std::optional<forms::OleColor> outline = label.Outline();
  // An outlined label keeps a ring of its size free around the text.
  const int ring = outline ? forms::kOutlinePixels : 0;
  const QRect textArea = area.adjusted(ring, ring, -ring, -ring);
  // Where the strokes can fall: the label, and around an unclipped one a margin for a glyph that
  // overhangs its advance, or text that needs a little more room than the label was given.
  const int overhang = wraps ? 0 : QFontMetrics(font).height();
  const QRect reach = area.adjusted(-overhang, -overhang, overhang, overhang);
  if (outline) {
    // The outline is the text stamped at every offset within the ring's radius; the text itself
    // then lies on it.
    DrawText(
        canvas, font, Resolved(*outline), cutKey,
        [&](QPainter& painter) {
          if (wraps) painter.setClipRect(area);
          for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
              if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= ring * ring + 1) {
                painter.drawText(textArea.translated(dx, dy), flags, text);
              }
            }
          }
        },
        reach);
  }
  DrawText(
      canvas, font, Resolved(label.ForeColor()), cutKey,
      [&](QPainter& painter) {
        if (wraps) painter.setClipRect(area);
        painter.drawText(textArea, flags, text);
      },
      reach);
}

void FormWindow::PaintFrame(QImage& canvas, const forms::Frame& frame) const {
  // The style's group box: a border with the caption set into its top edge. What lies below
  // (the form's picture) shows through.
  // Styles place the caption from the origin rather than from the option's rectangle, so the
  // frame is drawn in its own coordinates.
  const QRect area = ToPixels(frame.Left(), frame.Top(), frame.Width(), frame.Height());
  QPainter painter(&canvas);
  painter.translate(area.topLeft());
  painter.setFont(ToQFont(frame.GetFont()));
  QStyleOptionGroupBox option;
  option.initFrom(this);
  option.rect = QRect(QPoint(0, 0), area.size());
  option.fontMetrics = painter.fontMetrics();
  option.text = ToQString(frame.Caption());
  option.textAlignment = Qt::AlignLeft;
  option.textColor = Resolved(frame.ForeColor());
  option.subControls = QStyle::SC_GroupBoxFrame;
  if (!option.text.isEmpty()) option.subControls |= QStyle::SC_GroupBoxLabel;
  option.lineWidth = 1;
  option.midLineWidth = 0;
  style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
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
  dragCursorStart_ = QCursor::pos();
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

void FormWindow::WriteBackPosition() {
  if (form_ == nullptr || !isVisible()) return;
  const forms::ScreenMetrics m = Metrics();
  const QPoint at = pos() - ScreenOrigin();
  if (forms::TwipsToPixels(form_->Left(), m.twipsPerPixelX) == at.x() &&
      forms::TwipsToPixels(form_->Top(), m.twipsPerPixelY) == at.y()) {
    return;
  }
  forms::Form* form = form_;
  forms::Dispatch([&] { form->Move(at.x() * m.twipsPerPixelX, at.y() * m.twipsPerPixelY); });
}

void FormWindow::moveEvent(QMoveEvent* /*event*/) {
  // Only moves made by someone else (the window manager, its move loop) are news to the form.
  if (syncing_ || dragging_) return;
  WriteBackPosition();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The form decides whether it closes; this window only hides when the form says so.
  event->ignore();
  if (form_ == nullptr) return;
  forms::Form* form = form_;
  forms::Dispatch([form] { form->CloseRequested(); });
}

// The keys of the desktop's own widgets that the form acts on in their place: Esc anywhere (the
// cancel button), Enter going down in a one-line entry, on a check box or a closed list (the
// default button), Space and Enter on a command button. A user control hands the form every key
// itself.
bool FormWindow::IsFormKey(const QObject* watched, const QKeyEvent& key) {
  const int code = ToVirtualKey(key.key());
  if (qobject_cast<const UserControlWidget*>(watched) != nullptr) return false;
  if (code == forms::kKeyEscape) return true;
  if (qobject_cast<const QPushButton*>(watched) != nullptr) {
    return code == forms::kKeyReturn || code == forms::kKeySpace;
  }
  if (qobject_cast<const QLineEdit*>(watched) != nullptr ||
      qobject_cast<const QCheckBox*>(watched) != nullptr ||
      qobject_cast<const QComboBox*>(watched) != nullptr) {
    return code == forms::kKeyReturn && key.type() == QEvent::KeyPress;
  }
  return false;
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  // Keys on the window itself, where no control has the keyboard.
  const int code = ToVirtualKey(event->key());
  if (form_ != nullptr && (code == forms::kKeyEscape || code == forms::kKeyReturn)) {
    forms::Form* form = form_;
    forms::Dispatch([form, event] { SendFormKey(*form, *event); });
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormWindow::keyReleaseEvent(QKeyEvent* event) {
  if (form_ != nullptr && ToVirtualKey(event->key()) == forms::kKeyEscape) {
    forms::Form* form = form_;
    forms::Dispatch([form, event] { SendFormKey(*form, *event); });
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void SendFormKey(forms::Form& form, const QKeyEvent& key) {
  // A held key repeats its press; only the real release counts as one.
  if (key.type() == QEvent::KeyRelease && key.isAutoRepeat()) return;
  const int code = ToVirtualKey(key.key());
  if (code == 0) return;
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

bool FormWindow::event(QEvent* event) {
  // A new native window (new window flags can make one) starts whole.
  if (event->type() == QEvent::WinIdChange && shape_ && internalWinId() != 0) {
    SetWindowShape(*this, shape_, ShapeKindUsed());
    update();
  }
  if (event->type() == QEvent::WindowActivate && form_ != nullptr) {
    forms::Form* form = form_;
    forms::Dispatch([form] { form->Activated(); });
    // The first activation after showing puts the keyboard into the form's focus control; later
    // ones leave it where the user put it. After the activation handler, so that the control's
    // focus look comes after whatever that handler repainted.
    if (std::exchange(focusOnActivate_, false)) GiveFocusToControl();
  }
  return QWidget::event(event);
}

void FormWindow::PrepareModality() {
  // The modal window belongs to the form that opened it, as a dialog to its parent: the window
  // manager keeps it in front of that one (also when both stay on top) and lets it take the
  // focus. Only a form: the tray icon's own window, say, is no window to belong to.
  auto* opener = dynamic_cast<FormWindow*>(QApplication::activeWindow());
  modalOwned_ = opener != nullptr && opener != this && opener->windowHandle() != nullptr;
  // An owned window blocks only its opener: the program's other windows, and the tray icon
  // (whose host may be this very form), keep working.
  setWindowModality(modalOwned_ ? Qt::WindowModal : Qt::ApplicationModal);
  if (modalOwned_) {
    create();
    windowHandle()->setTransientParent(opener->windowHandle());
  }
}

void FormWindow::RunModal() {
  if (form_ == nullptr || modalLoop_ != nullptr || !form_->IsLoaded() || !form_->Visible()) return;
  QPointer<FormWindow> self(this);
  if (!isModal()) {
    // Shown before, without modality: it takes effect when a window is shown, so once more.
    syncing_ = true;
    hide();
    PrepareModality();
    ShowWindow();
    syncing_ = false;
  }
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  if (self == nullptr) return;
  modalLoop_ = nullptr;
  if (isHidden()) {
    setWindowModality(Qt::NonModal);
    // Shown later on its own (from the tray), it belongs to no other window.
    if (modalOwned_ && windowHandle() != nullptr) windowHandle()->setTransientParent(nullptr);
  }
}

void FormWindow::Detach() {
  form_ = nullptr;
  for (const auto& [control, widget] : children_) {
    if (auto* userControl = qobject_cast<UserControlWidget*>(widget)) userControl->Detach();
  }
  if (modalLoop_ != nullptr) modalLoop_->quit();
  StopKeepingOnTop();
  if (dragging_) {
    dragging_ = false;
    releaseMouse();
  }
  hide();
  deleteLater();
}

QtWindowPeer::QtWindowPeer(forms::Form& form) : window_(new FormWindow(form)) {}

QtWindowPeer::~QtWindowPeer() {
  if (window_ != nullptr) window_->Detach();
}

void QtWindowPeer::Sync() {
  if (window_ != nullptr) window_->SyncFromForm();
}

void QtWindowPeer::StartDrag() {
  if (window_ != nullptr) window_->StartDrag();
}

void QtWindowPeer::RunModal() {
  if (window_ != nullptr) window_->RunModal();
}

}  // namespace qtplatform
