// Controls for choosing: a check box (on or off) and a drop-down list (one of several texts).
// The user's choice goes into the control's value; setting the value from code shows it.
#pragma once

#include <string>
#include <vector>

#include "forms/Control.h"

namespace forms {

class CheckBox : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::CheckBox; }
  bool TakesFocus() const override { return true; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

 private:
  std::string caption_;
  bool checked_ = false;
};

class ComboBox : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::ComboBox; }
  bool TakesFocus() const override { return true; }

  const std::vector<std::string>& Items() const { return items_; }
  // Replaces the list; the selection moves to the first item (or none for an empty list).
  void SetItems(std::vector<std::string> items);
  // The chosen item's position, or -1 when none is chosen.
  int ListIndex() const { return listIndex_; }
  // An index outside the list chooses none.
  void SetListIndex(int index);

 private:
  std::vector<std::string> items_;
  int listIndex_ = -1;
};

}  // namespace forms
