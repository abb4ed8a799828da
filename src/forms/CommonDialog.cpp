#include "forms/CommonDialog.h"

#include "forms/Platform.h"

namespace forms {

bool CommonDialog::ShowColor() {
  const std::optional<OleColor> chosen = GetPlatform().ChooseColor(color_);
  if (chosen) color_ = *chosen & 0x00FFFFFFu;
  return chosen.has_value();
}

}  // namespace forms
