#include "platform/qt/QtTray.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <unordered_map>

#include "forms/Bitmap.h"
#include "forms/Resources.h"
#include "forms/Runtime.h"
#include "forms/Tray.h"
#include "platform/qt/QtConvert.h"

namespace qtplatform {
namespace {

// The mouse message number of a tray activation; 0 for none.
int MouseMessage(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return forms::kWmLButtonDown;
    case QSystemTrayIcon::Context:
      return forms::kWmRButtonDown;
    case QSystemTrayIcon::DoubleClick:
      return forms::kWmLButtonDblClk;
    case QSystemTrayIcon::MiddleClick:
      return forms::kWmMButtonDown;
    case QSystemTrayIcon::Unknown:
      break;
  }
  return 0;
}

QIcon ResourceIcon(std::string_view picture) {
  if (picture.empty()) return QIcon();
  const QImage image = ToQImage(forms::DecodePicture(resources::Find(picture)));
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QSystemTrayIcon::MessageIcon BalloonIcon(int icon) {
  switch (icon) {
    case 1:
      return QSystemTrayIcon::Information;
    case 2:
      return QSystemTrayIcon::Warning;
    case 3:
      return QSystemTrayIcon::Critical;
    default:
      return QSystemTrayIcon::NoIcon;
  }
}

// Icons go away after the event that may be running on them, for example the click that chose
// Exit from their menu.
void Dispose(QSystemTrayIcon* icon) {
  icon->hide();
  icon->deleteLater();
}

}  // namespace

TrayIcons::~TrayIcons() {
  for (const Entry& entry : icons_) Dispose(entry.icon);
}

bool TrayIcons::Available() {
  return QSystemTrayIcon::isSystemTrayAvailable();
}

TrayIcons::Entry* TrayIcons::Find(const forms::Form& owner, std::uint32_t id) {
  for (Entry& entry : icons_) {
    if (entry.owner == &owner && entry.id == id) return &entry;
  }
  return nullptr;
}

void TrayIcons::Set(forms::Form& owner, std::uint32_t id, std::string_view picture,
                    std::string_view tip) {
  Entry* entry = Find(owner, id);
  if (entry == nullptr) {
    auto* icon = new QSystemTrayIcon();
    forms::Form* form = &owner;
    QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                     [form, id](QSystemTrayIcon::ActivationReason reason) {
                       const int message = MouseMessage(reason);
                       if (message == 0) return;
                       forms::Dispatch([&] { forms::TrayMouseEvent(*form, id, message); });
                     });
    icons_.push_back(Entry{form, id, icon});
    entry = &icons_.back();
  }
  entry->icon->setIcon(ResourceIcon(picture));
  QString text = ToQString(tip);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  entry->icon->setToolTip(text);
  // Shown even while the desktop has no tray: the icon docks when one appears later.
  entry->icon->show();
}

void TrayIcons::ShowBalloon(forms::Form& owner, std::uint32_t id, std::string_view title,
                            std::string_view text, int icon) {
  if (Entry* entry = Find(owner, id)) {
    entry->icon->showMessage(ToQString(title), ToQString(text), BalloonIcon(icon));
  }
}

void TrayIcons::Delete(forms::Form& owner, std::uint32_t id) {
  for (auto it = icons_.begin(); it != icons_.end(); ++it) {
    if (it->owner == &owner && it->id == id) {
      Dispose(it->icon);
      icons_.erase(it);
      return;
    }
  }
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
