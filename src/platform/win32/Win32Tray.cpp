#include "platform/win32/Win32Tray.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "forms/Bitmap.h"
#include "forms/Resources.h"
#include "forms/Trace.h"
#include "platform/win32/Win32Convert.h"
#include "platform/win32/Win32Utf16.h"

namespace win32 {
namespace {

constexpr UINT kTrayId = 1;

// Copies `text` into a fixed-size field, cut to fit and NUL-terminated.
template <std::size_t N>
void CopyField(wchar_t (&field)[N], std::string_view text) {
  const std::wstring wide = Wide(text).substr(0, N - 1);
  std::copy(wide.begin(), wide.end(), field);
  field[wide.size()] = L'\0';
}

}  // namespace

TrayIcon::TrayIcon(HWND owner, UINT message)
    : owner_(owner),
      message_(message),
      taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

TrayIcon::~TrayIcon() {
  Remove();
  if (icon_ != nullptr) DestroyIcon(icon_);
}

void TrayIcon::Add() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner_;
  data.uID = kTrayId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = message_;
  data.hIcon = icon_;
  const std::wstring tip = tip_.substr(0, std::size(data.szTip) - 1);
  std::copy(tip.begin(), tip.end(), data.szTip);
  if (!Shell_NotifyIconW(NIM_MODIFY, &data)) Shell_NotifyIconW(NIM_ADD, &data);
  data.uVersion = NOTIFYICON_VERSION;
  Shell_NotifyIconW(NIM_SETVERSION, &data);
}

void TrayIcon::Show(std::string_view picture, std::string_view tooltip) {
  HICON old = icon_;
  icon_ = IconFromPicture(forms::DecodePicture(resources::Find(picture)),
                          GetSystemMetrics(SM_CXSMICON));
  tip_ = Wide(tooltip);
  forms::TraceTrayTooltip(std::string(tooltip));
  shown_ = true;
  Add();
  if (old != nullptr) DestroyIcon(old);
}

void TrayIcon::ShowBalloon(std::string_view title, std::string_view text, forms::BalloonIcon icon) {
  if (!shown_) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner_;
  data.uID = kTrayId;
  data.uFlags = NIF_INFO;
  CopyField(data.szInfoTitle, title);
  CopyField(data.szInfo, text);
  switch (icon) {
    case forms::BalloonIcon::Information:
      data.dwInfoFlags = NIIF_INFO;
      break;
    case forms::BalloonIcon::Warning:
      data.dwInfoFlags = NIIF_WARNING;
      break;
    case forms::BalloonIcon::Error:
      data.dwInfoFlags = NIIF_ERROR;
      break;
    case forms::BalloonIcon::None:
      data.dwInfoFlags = NIIF_NONE;
      break;
  }
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TrayIcon::Remove() {
  if (!shown_) return;
  shown_ = false;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner_;
  data.uID = kTrayId;
  Shell_NotifyIconW(NIM_DELETE, &data);
}

std::optional<forms::TrayClick> TrayIcon::ClickOf(LPARAM lParam) {
  switch (LOWORD(lParam)) {
    case WM_LBUTTONDOWN:
      return forms::TrayClick::LeftPress;
    case WM_RBUTTONDOWN:
      return forms::TrayClick::RightPress;
    case WM_MBUTTONDOWN:
      return forms::TrayClick::MiddlePress;
    case WM_LBUTTONDBLCLK:
      return forms::TrayClick::DoubleClick;
    default:
      return std::nullopt;
  }
}

bool TrayIcon::TaskbarRecreated(UINT message) {
  if (taskbarCreated_ == 0 || message != taskbarCreated_) return false;
  // The new taskbar knows nothing of the icon.
  if (shown_) Add();
  return true;
}

forms::Menu* ExecPopupMenu(forms::Menu& menu, HWND owner) {
  HMENU popup = CreatePopupMenu();
  const std::vector<forms::Menu*>& items = menu.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i]->Visible()) continue;
    if (items[i]->IsSeparator()) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    } else {
      const UINT state = items[i]->Enabled() ? MF_ENABLED : MF_GRAYED;
      AppendMenuW(popup, MF_STRING | state, i + 1, Wide(items[i]->Caption()).c_str());
    }
  }
  POINT at;
  GetCursorPos(&at);
  // The menu closes on a click elsewhere only when its owner is the foreground window; the
  // message afterwards lets the next click on the tray icon open it again.
  SetForegroundWindow(owner);
  const int chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                    at.y, 0, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(popup);
  if (chosen <= 0 || static_cast<std::size_t>(chosen) > items.size()) return nullptr;
  return items[static_cast<std::size_t>(chosen) - 1];
}

}  // namespace win32
