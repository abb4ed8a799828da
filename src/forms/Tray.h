// The program's icon in the desktop's notification area (the tray): a picture, a tooltip, a
// balloon now and then, and clicks reported to the program.
#pragma once

#include <functional>
#include <string_view>

namespace forms {

// What the mouse did on the icon. Backends report presses (a desktop that reports only releases
// reports them as presses) and double clicks; moves and releases are not reported.
enum class TrayClick { LeftPress, RightPress, MiddlePress, DoubleClick };

enum class BalloonIcon { None, Information, Warning, Error };

// Shows the program's icon, or updates the one shown: `picture` is a resource name, `tooltip`
// may hold several lines separated by "\r\n". Clicks on it go to `onClick`.
void ShowTrayIcon(std::string_view picture, std::string_view tooltip,
                  std::function<void(TrayClick)> onClick);
// Gives the icon shown a new tooltip; nothing if there is no icon.
void SetTrayTooltip(std::string_view tooltip);
// A balloon from the icon; the icon and its tooltip stay as they are. Nothing without an icon.
void ShowTrayBalloon(std::string_view title, std::string_view text, BalloonIcon icon);
// Removes the icon; nothing if there is none.
void RemoveTrayIcon();

// Whether the desktop has a notification area that shows the icon.
bool SystemTrayAvailable();

// Called by the backend, inside forms::Dispatch: the mouse acted on the icon. A click that
// arrives after the icon was removed is dropped.
void TrayClicked(TrayClick click);

}  // namespace forms
