// The tray icon in the taskbar's notification area, and the popup menus the program shows.
//
// Implemented features:
//  [X] The icon (Shell_NotifyIconW) with its tooltip and balloon; its clicks, as the core's
//      TrayClick, come to the owner window as one registered message.
//  [X] Added again when Explorer re-creates the taskbar (its TaskbarCreated broadcast).
//  [X] Popup menus with TrackPopupMenu, after SetForegroundWindow and followed by WM_NULL, so
//      that a click elsewhere closes them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "forms/Menu.h"
#include "forms/Tray.h"

namespace win32 {

class TrayIcon {
 public:
  // The icon tells `owner` of its clicks with `message`.
  TrayIcon(HWND owner, UINT message);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  void Show(std::string_view picture, std::string_view tooltip);
  void ShowBalloon(std::string_view title, std::string_view text, forms::BalloonIcon icon);
  void Remove();

  // The click an icon message's lParam reports; none for moves and releases.
  static std::optional<forms::TrayClick> ClickOf(LPARAM lParam);
  // Whether `message` is Explorer's word that its taskbar is new; the icon is then added again.
  bool TaskbarRecreated(UINT message);

 private:
  void Add();

  HWND owner_;
  UINT message_;
  UINT taskbarCreated_;
  // The icon as last asked for.
  bool shown_ = false;
  HICON icon_ = nullptr;
  std::wstring tip_;
};

// Pops up `menu`'s items at the mouse, owned by `owner`, and returns the chosen item, or null.
forms::Menu* ExecPopupMenu(forms::Menu& menu, HWND owner);

}  // namespace win32
