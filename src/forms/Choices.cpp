#include "forms/Choices.h"

namespace forms {

void CheckBox::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  Changed();
}

void CheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Changed();
}

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  listIndex_ = items_.empty() ? -1 : 0;
  Changed();
}

void ComboBox::SetListIndex(int index) {
  const int chosen = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
  if (listIndex_ == chosen) return;
  listIndex_ = chosen;
  Changed();
}

}  // namespace forms
