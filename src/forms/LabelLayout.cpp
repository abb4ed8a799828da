#include "forms/LabelLayout.h"

#include "forms/TextLines.h"

namespace forms {

LabelLayout LayOutLabel(const Label& label) {
  LabelLayout layout;
  layout.text = NewlineSeparated(label.Caption());
  layout.alignment = label.GetAlignment();
  layout.wraps = !label.AutoSize();
  layout.outline = label.Outline();
  layout.ring = layout.outline ? kOutlinePixels : 0;
  return layout;
}

std::vector<PixelOffset> OutlineStamps(int ring) {
  std::vector<PixelOffset> stamps;
  for (int dy = -ring; dy <= ring; ++dy) {
    for (int dx = -ring; dx <= ring; ++dx) {
      if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= ring * ring + 1) stamps.push_back({dx, dy});
    }
  }
  return stamps;
}

}  // namespace forms
