#include "platform/qt/QtWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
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

void FormWindow::WriteBackPosition() {
  if (form_ == nullptr || !isVisible()) return;
  const QPoint at = pos() - ScreenOrigin();
  forms::Form* form = form_;
  forms::Dispatch([&] { form->MovedTo(at.x(), at.y()); });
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
