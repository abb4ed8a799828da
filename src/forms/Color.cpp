#include "forms/Color.h"

#include "forms/Platform.h"

namespace forms {

std::optional<OleColor> TranslateColor(OleColor color) {
  if ((color & 0xFF000000u) == 0) return color;
  if ((color & 0xFFFF0000u) != kSystemColorFlag) return std::nullopt;
  const int number = static_cast<int>(color & 0xFFFFu);
  for (const StoredSystemColour& stored : kStoredSystemColours) {
    if (stored.number == number) return GetPlatform().SystemColor(stored.colour) & 0x00FFFFFFu;
  }
  return std::nullopt;
}

OleColor DrawnColor(OleColor color) {
  return TranslateColor(color).value_or(kBlack);
}

}  // namespace forms
