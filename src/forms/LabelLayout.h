// Where a label's caption goes, the same for every backend; the backend only draws the text.
//
//  - The text is the caption's lines separated by "\n", aligned as the label says, from the top.
//  - A label of fixed size breaks its text at word boundaries to fit its width and clips it to
//    its rectangle. An auto-sized label fits its text already: the text is neither broken nor
//    clipped, so that a pixel of rounding never cuts off a stroke.
//  - An outlined label keeps a ring of kOutlinePixels free on every side of its rectangle. The
//    outline is the text stamped in the outline colour at every offset of OutlineStamps; the text
//    itself is drawn on top of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/Color.h"
#include "forms/Control.h"

namespace forms {

struct LabelLayout {
  std::string text;
  Alignment alignment = Alignment::Left;
  bool wraps = false;
  std::optional<OleColor> outline;
  // The ring kept free around the text, in the form's pixels: kOutlinePixels with an outline.
  int ring = 0;
};

LabelLayout LayOutLabel(const Label& label);

struct PixelOffset {
  int dx = 0;
  int dy = 0;
  friend bool operator==(const PixelOffset&, const PixelOffset&) = default;
};

// The offsets, row by row, at which the text is stamped to make an outline `ring` pixels wide
// (in whatever pixels the backend draws in): every offset within the ring's radius, with a
// pixel of slack that rounds the ring out, but the text's own place.
std::vector<PixelOffset> OutlineStamps(int ring);

}  // namespace forms
