#include "platform/qt/QtTray.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <optional>

#include "forms/Bitmap.h"
#include "forms/Resources.h"
#include "forms/Runtime.h"
#include "forms/TextLines.h"
#include "forms/Tray.h"
#include "platform/qt/QtConvert.h"

namespace qtplatform {
namespace {

// How long a greeting stays, as QSystemTrayIcon::showMessage's default.
constexpr int kBalloonMs = 10000;

// The icon whose exported menu ExecPopupMenu fills instead of popping up a menu.
TrayIcon* gExporting = nullptr;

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

// Qt's StatusNotifierItems (QDBusTrayIcon) made by this process so far, at most: one for each
// icon and one for each isSystemTrayAvailable() call, which makes one to ask and drops it.
int gItemsMade = 0;

// Whether Qt registered the icon just shown as a StatusNotifierItem rather than docking it
// through XEmbed; Qt tells it nowhere. Each item Qt makes has a session bus connection of its own,
// named org.kde.StatusNotifierItem-PID-N after the N-th item made, and a shown item is the object
// /StatusNotifierItem there. Should Qt name them otherwise, this finds none and the icon goes on
// as under XEmbed, without the exported menu.
bool RegisteredAsStatusNotifierItem() {
  const qint64 pid = QCoreApplication::applicationPid();
  // Some room for items Qt makes for itself.
  for (int n = gItemsMade + 8; n >= 1; --n) {
    const QDBusConnection connection(
        QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(pid).arg(n));
    if (connection.isConnected() &&
        connection.objectRegisteredAt(QStringLiteral("/StatusNotifierItem")) != nullptr) {
      return true;
    }
  }
  return false;
}

// A notification of the desktop's notification service, which is where a StatusNotifierItem
// host's balloons go. Qt's showMessage sends one too, but also puts the icon in the "needs
// attention" state for as long as it shows, in which hosts draw a stock icon in place of the
// program's and the tooltip says the message instead.
void Notify(const QString& title, const QString& text, forms::BalloonIcon icon) {
  QString iconName;
  uchar urgency = 1;
  switch (icon) {
    case forms::BalloonIcon::Information:
      iconName = QStringLiteral("dialog-information");
      break;
    case forms::BalloonIcon::Warning:
      iconName = QStringLiteral("dialog-warning");
      break;
    case forms::BalloonIcon::Error:
      iconName = QStringLiteral("dialog-error");
      urgency = 2;
      break;
    case forms::BalloonIcon::None:
      urgency = 0;
      break;
  }
  QDBusMessage message = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"),
      QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(urgency)}};
  message << QCoreApplication::applicationName() << 0U << iconName << title << text << QStringList()
          << hints << kBalloonMs;
  // Nothing waits for the answer: without a notification service the greeting is just not seen.
  QDBusConnection::sessionBus().call(message, QDBus::NoBlock);
}

}  // namespace

TrayIcon::~TrayIcon() {
  Remove();
}

bool TrayIcon::Available() {
  ++gItemsMade;
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::Show(std::string_view picture, std::string_view tooltip) {
  const bool made = icon_ == nullptr;
  if (made) {
    ++gItemsMade;
    icon_ = new QSystemTrayIcon();
    QObject::connect(icon_, &QSystemTrayIcon::activated, icon_,
                     [this](QSystemTrayIcon::ActivationReason reason) { OnActivated(reason); });
  }
  icon_->setIcon(ResourceIcon(picture));
  icon_->setToolTip(ToQString(forms::NewlineSeparated(tooltip)));
  // Shown even while the desktop has no tray: the icon docks when one appears later.
  icon_->show();
  if (!made) return;
  statusNotifier_ = RegisteredAsStatusNotifierItem();
  if (!statusNotifier_) return;
  // Set before the event loop runs again, so that no host ever reads the item without it: many
  // hosts open the exported menu on a right click and never call ContextMenu.
  exportedMenu_ = new QMenu();
  QObject::connect(exportedMenu_, &QMenu::aboutToShow, icon_, [this] { RefreshExportedMenu(); });
  icon_->setContextMenu(exportedMenu_);
  // Hosts that read the menu without announcing that they show it find its items too.
  QTimer::singleShot(0, icon_, [this] { RefreshExportedMenu(); });
}

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
  const auto click = Click(reason);
  if (!click) return;
  if (!statusNotifier_) {
    forms::Dispatch([&] { forms::TrayClicked(*click); });
    return;
  }
  // A host's call answers first: the menu a press pops up runs its own event loop until it
  // closes, and the host would wait for the answer all that time.
  QTimer::singleShot(0, icon_, [click] { forms::Dispatch([&] { forms::TrayClicked(*click); }); });
}

void TrayIcon::RefreshExportedMenu() {
  // The core answers a right press by giving ExecPopupMenu its menu, with the captions that say
  // what each item will do now; while gExporting is set, the menu is exported instead.
  gExporting = this;
  forms::Dispatch([] { forms::TrayClicked(forms::TrayClick::RightPress); });
  gExporting = nullptr;
}

void TrayIcon::ExportItems(forms::Menu& menu) {
  if (exportedMenu_ == nullptr) return;
  const std::vector<forms::Menu*>& items = menu.Items();
  QList<QAction*> actions = exportedMenu_->actions();
  bool sameShape = actions.size() == static_cast<qsizetype>(items.size());
  for (std::size_t i = 0; sameShape && i < items.size(); ++i) {
    sameShape = actions[static_cast<qsizetype>(i)]->isSeparator() == items[i]->IsSeparator();
  }
  // Captions change in place, which hosts see as updated properties; anything else builds the
  // menu anew.
  if (!sameShape) {
    exportedMenu_->clear();
    actions.clear();
    for (forms::Menu* item : items) {
      QAction* action =
          item->IsSeparator() ? exportedMenu_->addSeparator() : exportedMenu_->addAction(QString());
      actions.append(action);
      if (item->IsSeparator()) continue;
      // Queued: the host's call that chose the item answers before the item's command runs,
      // which may open a modal window.
      QObject::connect(
          action, &QAction::triggered, icon_,
          [this, action] {
            const auto it = exportedItems_.find(action);
            if (it == exportedItems_.end()) return;
            forms::Menu* chosen = it->second;
            forms::Dispatch([chosen] { chosen->Click(); });
            // The command may have changed what the items will do next (pause, hide).
            if (exportedMenu_ != nullptr) RefreshExportedMenu();
          },
          Qt::QueuedConnection);
    }
  }
  exportedItems_.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i]->IsSeparator()) continue;
    QAction* action = actions[static_cast<qsizetype>(i)];
    action->setText(ToQString(items[i]->Caption()));
    action->setEnabled(items[i]->Enabled());
    action->setVisible(items[i]->Visible());
    exportedItems_[action] = items[i];
  }
}

void TrayIcon::ShowBalloon(std::string_view title, std::string_view text, forms::BalloonIcon icon) {
  if (icon_ == nullptr) return;
  if (statusNotifier_) {
    Notify(ToQString(title), ToQString(text), icon);
  } else {
    icon_->showMessage(ToQString(title), ToQString(text), MessageIcon(icon));
  }
}

void TrayIcon::Remove() {
  if (icon_ == nullptr) return;
  // The icon goes after the event that may be running on it, for example the click that chose
  // Exit from its menu.
  icon_->hide();
  icon_->deleteLater();
  icon_ = nullptr;
  if (exportedMenu_ != nullptr) exportedMenu_->deleteLater();
  exportedMenu_ = nullptr;
  exportedItems_.clear();
  statusNotifier_ = false;
}

forms::Menu* ExecPopupMenu(forms::Menu& menu) {
  if (gExporting != nullptr) {
    gExporting->ExportItems(menu);
    return nullptr;
  }
  QMenu popup;
  std::unordered_map<QAction*, forms::Menu*> items;
  for (forms::Menu* item : menu.Items()) {
    if (!item->Visible()) continue;
    if (item->IsSeparator()) {
      popup.addSeparator();
    } else {
      QAction* action = popup.addAction(ToQString(item->Caption()));
      action->setEnabled(item->Enabled());
      items[action] = item;
    }
  }
  QAction* chosen = popup.exec(QCursor::pos());
  const auto it = items.find(chosen);
  return it == items.end() ? nullptr : it->second;
}

}  // namespace qtplatform
