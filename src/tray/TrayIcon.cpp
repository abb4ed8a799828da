#include "tray/TrayIcon.h"

#include "settings/Gbk.h"

namespace tray {

forms::NotifyIconData TrayIconData;

std::string FitTextField(std::string_view text, std::size_t width) {
  const std::size_t room = width == 0 ? 0 : width - 1;
  std::size_t used = 0;
  std::size_t end = 0;  // bytes of `text` that fit
  while (end < text.size()) {
    const std::size_t length = settings::Utf8CharLength(text, end);
    const auto ansi = settings::Utf8ToGbk(text.substr(end, length));
    const std::size_t bytes = ansi ? ansi->size() : 1;
    if (used + bytes > room) break;
    used += bytes;
    end += length;
  }
  return std::string(text.substr(0, end));
}

void AddTrayIcon(forms::Form& owner, std::string_view tip) {
  TrayIconData.cbSize = forms::kNotifyIconDataSize;
  TrayIconData.hWnd = &owner;
  TrayIconData.uID = 1;
  TrayIconData.uFlags = forms::kNifMessage | forms::kNifIcon | forms::kNifTip;
  TrayIconData.uCallbackMessage = forms::kWmMouseMove;
  TrayIconData.hIcon = owner.Icon();
  TrayIconData.szTip = FitTextField(tip, forms::kTipWidth);
  // The result is not looked at: without a tray the program runs on without the icon.
  forms::ShellNotifyIcon(forms::kNimAdd, TrayIconData);
}

void ShowTrayBalloon(forms::Form& owner, std::string_view text, std::string_view title,
                     int iconKind) {
  TrayIconData.cbSize = forms::kNotifyIconDataSize;
  TrayIconData.hWnd = &owner;
  TrayIconData.uID = 1;
  TrayIconData.uFlags = forms::kNifInfo;
  TrayIconData.dwInfoFlags = static_cast<std::uint32_t>(iconKind);
  TrayIconData.szInfoTitle = FitTextField(title, forms::kInfoTitleWidth);
  TrayIconData.szInfo = FitTextField(text, forms::kInfoWidth);
  forms::ShellNotifyIcon(forms::kNimModify, TrayIconData);
}

void DeleteTrayIcon() {
  forms::ShellNotifyIcon(forms::kNimDelete, TrayIconData);
}

}  // namespace tray
