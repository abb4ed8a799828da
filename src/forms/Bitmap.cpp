#include "forms/Bitmap.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace forms {

Bitmap::Bitmap(int width, int height, OleColor fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * height_, (fill & 0x00FFFFFFu) | kOpaque) {}

void Bitmap::DrawPicture(const Bitmap& picture, int x, int y) {
  for (int py = 0; py < picture.Height(); ++py) {
    for (int px = 0; px < picture.Width(); ++px) {
      if (Contains(x + px, y + py) && picture.IsOpaque(px, py)) {
        Set(x + px, y + py, picture.At(px, py));
      }
    }
  }
}

Bitmap DecodePicture(std::span<const unsigned char> bytes) {
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                              &height, &channels, 4);
  if (data == nullptr) return {};
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = data + (static_cast<std::size_t>(y) * width + x) * 4;
      if (p[3] < 128) {
        bitmap.SetTransparent(x, y);
      } else {
        bitmap.Set(x, y, Rgb(p[0], p[1], p[2]));
      }
    }
  }
  stbi_image_free(data);
  return bitmap;
}

}  // namespace forms
