#include "platform/qt/QtTray.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <optional>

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
  if (icon_ != nullptr) icon_->showMessage(ToQString(title), ToQString(text), MessageIcon(icon));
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
