#include "popup/ShapeFromPicture.h"

namespace popup {

// Scans rows rather than the columns a per-pixel reader would walk: the shape is a set of pixels,
// so the order cannot change it, and rows follow both the bitmap's memory and the region's bands,
// so each row's spans go straight into the region in one pass. Runs are clipped to the surface:
// nothing below the last row is ever read or added.
forms::Region ShapeRegion(const forms::Bitmap& surface, forms::OleColor keyColor) {
  const int width = surface.Width();
  const int height = surface.Height();
  forms::Region::Builder builder;
  for (int y = 1; y < height; ++y) {
    int x = 1;
    for (;;) {
      while (x < width && surface.At(x, y) == keyColor) ++x;
      if (x >= width) break;
      const int left = x;
      while (x < width && surface.At(x, y) != keyColor) ++x;
      builder.AddSpan(y, left, x);
    }
  }
  return builder.Finish();
}

void ShapeFromPicture(forms::Form& form, forms::OleColor keyColor) {
  form.SetWindowRegion(ShapeRegion(form.Surface(), keyColor));
}

}  // namespace popup
