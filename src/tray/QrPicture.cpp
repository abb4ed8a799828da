#include "tray/QrPicture.h"

#include <algorithm>
#include <optional>
#include <string>

#include "qrcodegen.hpp"

namespace tray {

int ModulePixels(int modules, int side) {
  const int withQuietZone = modules + 2 * kQuietZoneModules;
  return std::max(1, side / withQuietZone);
}

forms::Bitmap QrPicture(std::string_view text, int side) {
  if (text.empty()) return {};
  std::optional<qrcodegen::QrCode> code;
  try {
    // The lowest level gives the fewest modules, so the largest ones; the generator raises it
    // where that takes no more modules.
    code = qrcodegen::QrCode::encodeText(std::string(text).c_str(), qrcodegen::QrCode::Ecc::LOW);
  } catch (const qrcodegen::data_too_long&) {
    return {};
  }
  const int modules = code->getSize();
  const int scale = ModulePixels(modules, side);
  const int margin = kQuietZoneModules * scale;
  forms::Bitmap picture((modules + 2 * kQuietZoneModules) * scale,
                        (modules + 2 * kQuietZoneModules) * scale, forms::kWhite);
  // Dark modules as black squares on the white picture.
  for (int y = 0; y < modules; ++y) {
    for (int x = 0; x < modules; ++x) {
      if (!code->getModule(x, y)) continue;
      const int left = margin + x * scale;
      const int top = margin + y * scale;
      picture.FillBox(left, top, left + scale - 1, top + scale - 1, forms::kBlack);
    }
  }
  return picture;
}

}  // namespace tray
