// The bodies of SkinButton's styles. Each painter depends only on a canvas, the geometry, plain
// colours (system colours resolved by the caller) and the look; SkinButton gathers those from its
// properties and calls them.
//
//  - PaintGlossButton (styles 2 to 5) and PaintCapsuleButton (style 6) decide every pixel of the
//    left half (columns 0 to w1 / 2) with the rounded-rectangle test and write it, then its mirror
//    at w1 - i; pixels outside the outer rounded rectangle are left untouched. Their Focused look
//    is their Normal one; the capsule adds a focus mark on top (PaintCapsuleFocusMark).
//  - PaintFramedButton (style 0) and PaintHotTrackButton (style 1) fill the rectangle with the
//    parent's background and draw horizontal gradient bands and a cut-corner frame with the
//    canvas's line operations.
#pragma once

#include <cstdint>
#include <optional>

#include "forms/Bitmap.h"
#include "forms/Color.h"
#include "skinbutton/ButtonStyle.h"
#include "skinbutton/Canvas.h"
#include "skinbutton/VisualState.h"

namespace skinbutton {

// The shape of the gloss styles' highlight and glow, set per style on every redraw.
struct GlossParams {
  std::int32_t HighlightBase = 0;
  std::int32_t HighlightSlope = 0;
  std::int32_t HighlightLeft = 0;
  std::int32_t HighlightTop = 0;
  std::int32_t HighlightRadius = 0;
  std::int32_t HighlightHeight = 0;
  std::int32_t HighlightWidth = 0;
  std::int32_t GlowSpreadX = 0;
  std::int32_t GlowSpreadY = 0;

  friend bool operator==(const GlossParams&, const GlossParams&) = default;
};

// The block for a gloss style (all zero for any other style). `radius` is the corner radius,
// `canvasWidth` the canvas's width and `controlHeight` the control's height, both in pixels.
GlossParams MakeGlossParams(ButtonStyle style, std::int32_t radius, std::int32_t canvasWidth,
                            double controlHeight);

// One-pixel border ring, a body glowing from `bright` at the bottom centre into `face`, and a
// white-to-face highlight in the rounded rectangle of `params`. `borderBrightness` (-100..100)
// lightens or darkens the ring.
void PaintGlossButton(forms::Bitmap& canvas, std::int32_t x0, std::int32_t y0, std::int32_t w1,
                      std::int32_t h1, std::int32_t radius, forms::OleColor face,
                      forms::OleColor bright, std::int32_t borderBrightness,
                      const GlossParams& params);

// A dark outline, a body running from `face` in the middle row to `bright` at the top and bottom
// rows, and a crescent of white-to-face highlight under the top edge.
void PaintCapsuleButton(forms::Bitmap& canvas, std::int32_t x0, std::int32_t y0, std::int32_t w1,
                        std::int32_t h1, std::int32_t radius, forms::OleColor face,
                        forms::OleColor bright);

// The capsule's focus mark, painted over its body: a dotted rectangle in `color` (the caption's),
// from column `radius` to w1 - radius and from row radius / 2 + 2 to the same distance above h1,
// so it frames the caption clear of the rounded ends and of the crescent. Every other pixel is
// set, counted from the top-left corner, and only where the body is painted.
void PaintCapsuleFocusMark(forms::Bitmap& canvas, std::int32_t w1, std::int32_t h1,
                           std::int32_t radius, forms::OleColor color);

// Style 0: a light gradient face in a dark blue cut-corner frame; a blue inner ring when Focused,
// an orange one on Hover, a darker sunken face when Pressed. `parentBack` is the parent's
// background (no fill without one).
void PaintFramedButton(Canvas& canvas, std::int32_t w1, std::int32_t h1,
                       std::optional<forms::OleColor> parentBack, VisualState state);

// Style 1: only the parent's background while Normal or Focused; a face and a grey frame while
// Hover, Pressed or Checked.
void PaintHotTrackButton(Canvas& canvas, std::int32_t w1, std::int32_t h1,
                         std::optional<forms::OleColor> parentBack, VisualState state);

}  // namespace skinbutton
