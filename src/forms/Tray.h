// Icons in the desktop's notification area (the tray).
//
// The program describes its icon in one record, NotifyIconData, and hands the whole record to
// ShellNotifyIcon with what to do: add the icon, modify it (a balloon, for instance) or delete it.
// The flags in the record say which of its fields count.
//
// Mouse actions on an icon come back to its owner form as the callback message named in the
// record. The one callback the runtime delivers is the window's own mouse-move message
// (kWmMouseMove): the owner's OnMouseMove then runs with the mouse message number of the action
// (kWmLButtonDown, kWmRButtonDown, ...) as its x position in pixels, that is x twips = number x
// twips per pixel, and y 0. Other callback numbers are not delivered.
#pragma once

#include <cstdint>
#include <string>

namespace forms {

class Form;

// Mouse message numbers of tray notifications, and the callback message that carries them.
constexpr int kWmMouseMove = 0x0200;     // 512
constexpr int kWmLButtonDown = 0x0201;    // 513
constexpr int kWmLButtonUp = 0x0202;      // 514
constexpr int kWmLButtonDblClk = 0x0203;  // 515
constexpr int kWmRButtonDown = 0x0204;    // 516
constexpr int kWmRButtonUp = 0x0205;      // 517
constexpr int kWmRButtonDblClk = 0x0206;  // 518
constexpr int kWmMButtonDown = 0x0207;    // 519
constexpr int kWmMButtonUp = 0x0208;      // 520
constexpr int kWmMButtonDblClk = 0x0209;  // 521

// What ShellNotifyIcon does with the record.
constexpr int kNimAdd = 0;
constexpr int kNimModify = 1;
constexpr int kNimDelete = 2;

// Which fields of the record count.
constexpr std::uint32_t kNifMessage = 0x01;
constexpr std::uint32_t kNifIcon = 0x02;
constexpr std::uint32_t kNifTip = 0x04;
constexpr std::uint32_t kNifInfo = 0x10;

// Balloon icons.
constexpr std::uint32_t kNiifNone = 0;
constexpr std::uint32_t kNiifInfo = 1;
constexpr std::uint32_t kNiifWarning = 2;
constexpr std::uint32_t kNiifError = 3;

// The size the record declares of itself: the layout with balloon fields.
constexpr std::uint32_t kNotifyIconDataSize = 488;

// Fixed widths of the text fields in bytes of the system's ANSI code page, NUL included: a text
// takes at most one byte less.
constexpr std::size_t kTipWidth = 128;
constexpr std::size_t kInfoWidth = 256;
constexpr std::size_t kInfoTitleWidth = 64;

struct NotifyIconData {
  std::uint32_t cbSize = 0;
  Form* hWnd = nullptr;  // the owner form; with uID it names the icon
  std::uint32_t uID = 0;
  std::uint32_t uFlags = 0;
  std::uint32_t uCallbackMessage = 0;
  std::string hIcon;  // the resource name of the picture (kNifIcon)
  std::string szTip;  // tooltip, lines separated by "\r\n" (kNifTip)
  std::uint32_t dwState = 0;
  std::uint32_t dwStateMask = 0;
  std::string szInfo;  // balloon text (kNifInfo)
  std::uint32_t uTimeout = 0;
  std::string szInfoTitle;        // balloon title (kNifInfo)
  std::uint32_t dwInfoFlags = 0;  // balloon icon (kNiifInfo...)
};

// Adds, modifies or deletes the icon that `data` names (hWnd and uID). Adding an icon that exists,
// or modifying or deleting one that does not, fails and changes nothing. A balloon (kNifInfo on
// modify) leaves the icon and the tooltip as they are. Returns whether the request was taken;
// the desktop may still show nothing (no tray, no balloons).
bool ShellNotifyIcon(int message, const NotifyIconData& data);

// Whether the desktop has a notification area that shows the icons.
bool SystemTrayAvailable();

// Called by the backend, inside forms::Dispatch: the mouse acted on icon `id` of `owner`.
void TrayMouseEvent(Form& owner, std::uint32_t id, int mouseMessage);

}  // namespace forms
