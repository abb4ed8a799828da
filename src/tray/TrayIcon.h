// The program's icon in the notification area: added once at start-up with its tooltip, a
// greeting balloon, and removed by Exit.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "forms/Tray.h"

namespace tray {

// The tray keeps its texts in code page 936 with room for this many bytes; longer texts are cut
// at a character boundary.
constexpr std::size_t kTooltipBytes = 127;
constexpr std::size_t kBalloonTextBytes = 255;
constexpr std::size_t kBalloonTitleBytes = 63;

// Adds the icon with `picture` (a resource name) and `tip` as its tooltip; clicks go to `onClick`.
void AddTrayIcon(std::string_view picture, std::string_view tip,
                 std::function<void(forms::TrayClick)> onClick);
// Gives the icon a new tooltip, cut as AddTrayIcon cuts it; nothing without an icon.
void SetTrayTip(std::string_view tip);
// Shows a balloon from the icon; the icon and its tooltip stay as they are.
void ShowTrayBalloon(std::string_view text, std::string_view title, forms::BalloonIcon icon);
void DeleteTrayIcon();

// `text` cut, at a character boundary, to what takes at most `maxBytes` bytes in code page 936. A
// character that has no form in the code page counts as one byte, the "?" it would become.
std::string FitText(std::string_view text, std::size_t maxBytes);

}  // namespace tray
