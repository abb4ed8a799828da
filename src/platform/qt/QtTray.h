// Icons in the desktop's notification area, and popup menus, on the Qt desktop.
//
// Implemented features:
//  [X] The program's icon as a QSystemTrayIcon (StatusNotifierItem or XEmbed, whichever the
//      desktop has): the picture from the program's resources, a tooltip of several lines.
//  [X] Balloons through showMessage with the information, warning or critical icon.
//  [X] Clicks reported to the core as forms::TrayClick: left press (Qt's "trigger"), right
//      press (context), middle press, double click.
//  [X] Popup menus at the mouse (QMenu::exec): captions with access keys, separators; the chosen
//      item goes back to the caller.
//  [ ] Releases and moves over the icon: Qt does not report them.
#pragma once

#include <QSystemTrayIcon>
#include <string_view>

#include "forms/Menu.h"
#include "forms/Tray.h"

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

 private:
  QSystemTrayIcon* icon_ = nullptr;
};

// Pops up `menu`'s items at the mouse and returns the chosen item, or null.
forms::Menu* ExecPopupMenu(forms::Menu& menu);

}  // namespace qtplatform
