#include "forms/Menu.h"

#include "forms/Platform.h"

namespace forms {

Menu::Menu(std::string name, std::string caption)
    : name_(std::move(name)), caption_(std::move(caption)) {}

Menu::Menu(Menu& parent, std::string name, std::string caption)
    : Menu(std::move(name), std::move(caption)) {
  parent.items_.push_back(this);
}

void Menu::Click() {
  if (enabled_ && onClick) onClick();
}

void PopupMenu(Menu& menu) {
  if (Menu* chosen = GetPlatform().PopupMenu(menu)) chosen->Click();
}

}  // namespace forms
