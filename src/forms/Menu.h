// Menus of a form. The program's menus are popped up at the mouse (PopupMenu), never shown in a
// menu bar. In a caption, "&" marks the next letter as the item's access key ("退出(&X)"), and the
// caption "-" makes the item a separator line.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace forms {

class Form;

class Menu {
 public:
  // A menu of its own, to be popped up.
  Menu(std::string name, std::string caption);
  // An item of `parent`, after the items made before it.
  Menu(Menu& parent, std::string name, std::string caption);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  bool IsSeparator() const { return caption_ == "-"; }
  // A disabled item is shown greyed and cannot be chosen.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // An item that is not visible is left out of the menu when it pops up.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  const std::vector<Menu*>& Items() const { return items_; }

  // The user chose the item: runs onClick, unless the item is disabled.
  void Click();
  std::function<void()> onClick;

 private:
  std::string name_;
  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  std::vector<Menu*> items_;
};

// Pops up the items of `menu` at the mouse. Returns when the menu has closed; the
// chosen item's onClick has run by then.
void PopupMenu(Menu& menu);

}  // namespace forms
