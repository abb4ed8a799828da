#include "forms/Tray.h"

#include <string>

#include "forms/Platform.h"

namespace forms {
namespace {

struct TrayState {
  bool shown = false;
  std::string picture;
  std::function<void(TrayClick)> onClick;
};

// Never destroyed: a form that goes away during the program's exit may still remove the icon.
TrayState& State() {
  static auto* state = new TrayState;
  return *state;
}

}  // namespace

void ShowTrayIcon(std::string_view picture, std::string_view tooltip,
                  std::function<void(TrayClick)> onClick) {
  State().shown = true;
  State().picture = picture;
  State().onClick = std::move(onClick);
  GetPlatform().ShowTrayIcon(picture, tooltip);
}

void SetTrayTooltip(std::string_view tooltip) {
  if (State().shown) GetPlatform().ShowTrayIcon(State().picture, tooltip);
}

void ShowTrayBalloon(std::string_view title, std::string_view text, BalloonIcon icon) {
  if (State().shown) GetPlatform().ShowTrayBalloon(title, text, icon);
}

void RemoveTrayIcon() {
  if (!State().shown) return;
  State().shown = false;
  State().onClick = nullptr;
  GetPlatform().RemoveTrayIcon();
}

bool SystemTrayAvailable() {
  return GetPlatform().TrayAvailable();
}

void TrayClicked(TrayClick click) {
  // A copy: the handler may remove the icon (Exit) while it runs.
  const std::function<void(TrayClick)> onClick = State().onClick;
  if (State().shown && onClick) onClick(click);
}

}  // namespace forms
