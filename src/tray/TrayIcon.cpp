#include "tray/TrayIcon.h"

#include "settings/Gbk.h"

namespace tray {

std::string FitText(std::string_view text, std::size_t maxBytes) {
  std::size_t used = 0;
  std::size_t end = 0;  // bytes of `text` that fit
  while (end < text.size()) {
    const std::size_t length = settings::Utf8CharLength(text, end);
    const auto ansi = settings::Utf8ToGbk(text.substr(end, length));
    const std::size_t bytes = ansi ? ansi->size() : 1;
    if (used + bytes > maxBytes) break;
    used += bytes;
    end += length;
  }
  return std::string(text.substr(0, end));
}

void AddTrayIcon(std::string_view picture, std::string_view tip,
                 std::function<void(forms::TrayClick)> onClick) {
  // Without a tray the program runs on without the icon: nothing to check here.
  forms::ShowTrayIcon(picture, FitText(tip, kTooltipBytes), std::move(onClick));
}

void SetTrayTip(std::string_view tip) {
  forms::SetTrayTooltip(FitText(tip, kTooltipBytes));
}

void ShowTrayBalloon(std::string_view text, std::string_view title, forms::BalloonIcon icon) {
  forms::ShowTrayBalloon(FitText(title, kBalloonTitleBytes), FitText(text, kBalloonTextBytes),
                         icon);
}

void DeleteTrayIcon() {
  forms::RemoveTrayIcon();
}

}  // namespace tray
