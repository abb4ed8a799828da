// Icons in the desktop's notification area, and popup menus, on the Qt desktop.
//
// Implemented features:
//  [X] The program's icon as a QSystemTrayIcon: the picture from the program's resources, a
//      tooltip of several lines. Qt registers it as a StatusNotifierItem where a watcher is on
//      the session bus when the first icon is made, and docks it through XEmbed otherwise.
//  [X] Balloons through showMessage with the information, warning or critical icon; under a
//      StatusNotifierItem host, a notification of the desktop's notification service instead.
//  [X] Clicks reported to the core as forms::TrayClick: left press (Qt's "trigger", a host's
//      Activate), right press (context, a host's ContextMenu), middle press (a host's
//      SecondaryActivate), double click.
//  [X] Under a StatusNotifierItem host, the menu a right press pops up is also exported over
//      D-Bus (dbusmenu), with its current captions, for hosts that show it themselves.
//  [X] Popup menus at the mouse (QMenu::exec): captions with access keys, separators; the chosen
//      item goes back to the caller.
//  [ ] Releases and moves over the icon: Qt does not report them.
#pragma once

#include <QSystemTrayIcon>
#include <string_view>
#include <unordered_map>

#include "forms/Menu.h"
#include "forms/Tray.h"

class QAction;
class QMenu;

namespace qtplatform {

class TrayIcon {
 public:
  TrayIcon() = default;
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  static bool Available();
  void Show(std::string_view picture, std::string_view tooltip);
  void ShowBalloon(std::string_view title, std::string_view text, forms::BalloonIcon icon);
  void Remove();

  // Called by ExecPopupMenu while this icon asks the core for its menu: gives the exported menu
  // the items of `menu` and their captions.
  void ExportItems(forms::Menu& menu);

 private:
  void OnActivated(QSystemTrayIcon::ActivationReason reason);
  // Asks the core for the menu a right press pops up, and exports it.
  void RefreshExportedMenu();

  QSystemTrayIcon* icon_ = nullptr;
  // Whether Qt registered the icon as a StatusNotifierItem rather than docking it through XEmbed.
  bool statusNotifier_ = false;
  // The menu exported to a StatusNotifierItem host, and the item of the core's menu behind each
  // of its actions; none under XEmbed.
  QMenu* exportedMenu_ = nullptr;
  std::unordered_map<QAction*, forms::Menu*> exportedItems_;
};

// Pops up `menu`'s items at the mouse and returns the chosen item, or null.
forms::Menu* ExecPopupMenu(forms::Menu& menu);

}  // namespace qtplatform
