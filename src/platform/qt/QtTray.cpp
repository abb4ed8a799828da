#include "platform/qt/QtTray.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>
#include <utility>

#include "forms/Bitmap.h"
#include "forms/Resources.h"
#include "forms/Runtime.h"
#include "forms/Tray.h"
#include "platform/qt/QtConvert.h"

namespace qtplatform {
namespace {

std::optional<forms::TrayClick> Click(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return forms::TrayClick::LeftPress;
    case QSystemTrayIcon::Context:
      return forms::TrayClick::RightPress;
    case QSystemTrayIcon::DoubleClick:
      return forms::TrayClick::DoubleClick;
    case QSystemTrayIcon::MiddleClick:
      return forms::TrayClick::MiddlePress;
    case QSystemTrayIcon::Unknown:
      break;
  }
  return std::nullopt;
}

QIcon ResourceIcon(std::string_view picture) {
  if (picture.empty()) return QIcon();
  const QImage image = ToQImage(forms::DecodePicture(resources::Find(picture)));
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QSystemTrayIcon::MessageIcon MessageIcon(forms::BalloonIcon icon) {
  switch (icon) {
    case forms::BalloonIcon::Information:
      return QSystemTrayIcon::Information;
    case forms::BalloonIcon::Warning:
      return QSystemTrayIcon::Warning;
    case forms::BalloonIcon::Error:
      return QSystemTrayIcon::Critical;
    case forms::BalloonIcon::None:
      break;
  }
  return QSystemTrayIcon::NoIcon;
}

// Runs `then` from the event loop once `window` is on screen (or hidden again, or after a second
// at most, whichever comes first), and then goes.
class ExposeWaiter final : public QObject {
 public:
  ExposeWaiter(QWindow& window, std::function<void()> then) : then_(std::move(then)) {
    window.installEventFilter(this);
    connect(&window, &QWindow::visibleChanged, this, [this](bool visible) {
      if (!visible) Done();
    });
    connect(&window, &QObject::destroyed, this, [this] { Done(); });
    QTimer::singleShot(kLongestWaitMs, this, [this] { Done(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) Done();
    return false;
  }

 private:
  static constexpr int kLongestWaitMs = 1000;

  void Done() {
    if (!then_) return;
    // After the expose has been painted, not inside its handling.
    QTimer::singleShot(0, qApp, std::exchange(then_, nullptr));
    deleteLater();
  }

  std::function<void()> then_;
};

// Runs `then` once the windows being shown have reached the screen: at once when none waits.
void WhenShownWindowsAreOnScreen(std::function<void()> then) {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && !window->isExposed()) {
      new ExposeWaiter(*window, std::move(then));
      return;
    }
  }
  then();
}

}  // namespace

TrayIcon::~TrayIcon() {
  Remove();
}

bool TrayIcon::Available() {
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::Show(std::string_view picture, std::string_view tooltip) {
  if (icon_ == nullptr) {
    icon_ = new QSystemTrayIcon();
    QObject::connect(icon_, &QSystemTrayIcon::activated, icon_,
                     [](QSystemTrayIcon::ActivationReason reason) {
                       if (const auto click = Click(reason)) {
                         forms::Dispatch([&] { forms::TrayClicked(*click); });
                       }
                     });
  }
  icon_->setIcon(ResourceIcon(picture));
  QString text = ToQString(tooltip);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  icon_->setToolTip(text);
  // Shown even while the desktop has no tray: the icon docks when one appears later.
  icon_->show();
}

void TrayIcon::ShowBalloon(std::string_view title, std::string_view text, forms::BalloonIcon icon) {
  if (icon_ == nullptr) return;
  // Qt makes its balloon a window of its own, at about the cost of the program's first window:
  // it waits for the windows being shown, so that it never holds them back from the screen.
  WhenShownWindowsAreOnScreen([tray = QPointer<QSystemTrayIcon>(icon_), title = ToQString(title),
                               text = ToQString(text), kind = MessageIcon(icon)] {
    if (tray != nullptr) tray->showMessage(title, text, kind);
  });
}

void TrayIcon::Remove() {
  if (icon_ == nullptr) return;
  // The icon goes after the event that may be running on it, for example the click that chose
  // Exit from its menu.
  icon_->hide();
  icon_->deleteLater();
  icon_ = nullptr;
}

forms::Menu* ExecPopupMenu(forms::Menu& menu) {
  QMenu popup;
  std::unordered_map<QAction*, forms::Menu*> items;
  for (forms::Menu* item : menu.Items()) {
    if (item->IsSeparator()) {
      popup.addSeparator();
    } else {
      items[popup.addAction(ToQString(item->Caption()))] = item;
    }
  }
  QAction* chosen = popup.exec(QCursor::pos());
  const auto it = items.find(chosen);
  return it == items.end() ? nullptr : it->second;
}

}  // namespace qtplatform
