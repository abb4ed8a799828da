// The bodies a SkinButton can be drawn with (its Style property). The numbers are the values the
// property bag stores; a stored number outside the list is kept as it is and draws no body.
#pragma once

#include <cstdint>

namespace skinbutton {

enum class ButtonStyle : std::int32_t {
  // A light gradient face in a dark blue cut-corner frame.
  Framed = 0,
  // Only the parent's background until the pointer is over it or it is pressed.
  HotTrack = 1,
  // The gloss styles: a rounded body glowing from the bright colour at the bottom centre, with a
  // white highlight near the top. Half-height corners, a thin highlight band at the top.
  GlossBand = 2,
  // Fixed 12-pixel corners and a short highlight.
  GlossTile = 3,
  // Half-height corners and a steeper highlight.
  GlossSteep = 4,
  // Half-height corners and a large domed highlight reaching down from above the button.
  GlossDome = 5,
  // A dark outline, a body brightening towards the top and bottom rows and a crescent highlight.
  Capsule = 6,
};

}  // namespace skinbutton
