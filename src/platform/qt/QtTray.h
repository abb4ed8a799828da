// Icons in the desktop's notification area, and popup menus, on the Qt desktop.
//
// Implemented features:
//  [X] One QSystemTrayIcon per icon (StatusNotifierItem or XEmbed, whichever the desktop has):
//      the picture from the program's resources, a tooltip of several lines.
//  [X] Balloons through showMessage with the information, warning or critical icon.
//  [X] Mouse actions reported to the core as mouse message numbers: left press 513, right press
//      516, left double-click 515, middle press 519.
//  [X] Popup menus at the mouse (QMenu::exec): captions with access keys, separators; the chosen
//      item goes back to the caller.
//  [ ] Releases and moves over the icon: Qt does not report them.
#pragma once

#include <QSystemTrayIcon>
#include <cstdint>
#include <string_view>
#include <vector>

#include "forms/Form.h"
#include "forms/Menu.h"

namespace qtplatform {

class TrayIcons {
 public:
  TrayIcons() = default;
  ~TrayIcons();
  TrayIcons(const TrayIcons&) = delete;
  TrayIcons& operator=(const TrayIcons&) = delete;

  static bool Available();
  void Set(forms::Form& owner, std::uint32_t id, std::string_view picture, std::string_view tip);
  void ShowBalloon(forms::Form& owner, std::uint32_t id, std::string_view title,
                   std::string_view text, int icon);
  void Delete(forms::Form& owner, std::uint32_t id);

 private:
  struct Entry {
    forms::Form* owner;
    std::uint32_t id;
    QSystemTrayIcon* icon;
  };
  Entry* Find(const forms::Form& owner, std::uint32_t id);

  std::vector<Entry> icons_;
};

// Pops up `menu`'s items at the mouse and returns the chosen item, or null.
forms::Menu* ExecPopupMenu(forms::Menu& menu);

}  // namespace qtplatform
