#include "forms/CommonDialog.h"

#include "forms/Platform.h"

namespace forms {

void CommonDialog::ShowColor() {
  if (const std::optional<OleColor> chosen = GetPlatform().ChooseColor(color_)) {
    color_ = *chosen & 0x00FFFFFFu;
  }
}

}  // namespace forms
