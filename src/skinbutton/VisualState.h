// The look a SkinButton is drawn in.
#pragma once

#include <cstdint>

namespace skinbutton {

enum class VisualState : std::int32_t {
  Normal = 0,
  Pressed = 1,
  Focused = 2,
  Hover = 3,
  Checked = 4
};

}  // namespace skinbutton
