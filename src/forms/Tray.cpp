#include "forms/Tray.h"

#include <algorithm>
#include <vector>

#include "forms/Form.h"
#include "forms/Platform.h"

namespace forms {
namespace {

struct Icon {
  Form* owner = nullptr;
  std::uint32_t id = 0;
  std::uint32_t callbackMessage = 0;  // 0: no notifications
  std::string picture;
  std::string tip;
};

// Never destroyed: a form that goes away during the program's exit may still delete its icon.
std::vector<Icon>& Icons() {
  static auto* icons = new std::vector<Icon>;
  return *icons;
}

std::vector<Icon>::iterator Find(const Form* owner, std::uint32_t id) {
  std::vector<Icon>& icons = Icons();
  return std::find_if(icons.begin(), icons.end(),
                      [&](const Icon& icon) { return icon.owner == owner && icon.id == id; });
}

void Apply(Icon& icon, const NotifyIconData& data) {
  if (data.uFlags & kNifMessage) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & kNifIcon) icon.picture = data.hIcon;
  if (data.uFlags & kNifTip) icon.tip = data.szTip;
}

}  // namespace

bool ShellNotifyIcon(int message, const NotifyIconData& data) {
  if (data.hWnd == nullptr) return false;
  std::vector<Icon>& icons = Icons();
  const auto it = Find(data.hWnd, data.uID);
  switch (message) {
    case kNimAdd: {
      if (it != icons.end()) return false;
      Icon icon{data.hWnd, data.uID, 0, {}, {}};
      Apply(icon, data);
      icons.push_back(icon);
      GetPlatform().TraySetIcon(*icon.owner, icon.id, icon.picture, icon.tip);
      return true;
    }
    case kNimModify: {
      if (it == icons.end()) return false;
      Apply(*it, data);
      if (data.uFlags & (kNifIcon | kNifTip)) {
        GetPlatform().TraySetIcon(*it->owner, it->id, it->picture, it->tip);
      }
      if (data.uFlags & kNifInfo) {
        GetPlatform().TrayShowBalloon(*it->owner, it->id, data.szInfoTitle, data.szInfo,
                                      static_cast<int>(data.dwInfoFlags & 0x3));
      }
      return true;
    }
    case kNimDelete: {
      if (it == icons.end()) return false;
      const Icon icon = *it;
      icons.erase(it);
      GetPlatform().TrayDeleteIcon(*icon.owner, icon.id);
      return true;
    }
    default:
      return false;
  }
}

bool SystemTrayAvailable() {
  return GetPlatform().TrayAvailable();
}

void TrayMouseEvent(Form& owner, std::uint32_t id, int mouseMessage) {
  const auto it = Find(&owner, id);
  // An icon deleted a moment ago may still report a click on its way out.
  if (it == Icons().end() || it->callbackMessage != static_cast<std::uint32_t>(kWmMouseMove))
    return;
  owner.MouseEvent(MouseEventType::Move, 0, 0, mouseMessage, 0);
}

}  // namespace forms
