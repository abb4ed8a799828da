// Colour translation as a control asks for it, with failure as a value: the button's colour
// arithmetic treats a colour the desktop cannot translate as black.
#pragma once

#include <optional>

#include "forms/Color.h"

namespace forms {

// The highest system colour index the desktop knows.
constexpr int kMaxSystemColorIndex = 30;

// A plain colour (top byte 0) is itself; a system colour (0x80000000 | index, index 0..30) is the
// desktop's current value of it; any other value cannot be translated.
std::optional<OleColor> OleTranslateColor(OleColor color);

}  // namespace forms
