// Arithmetic shared by the button's painters: bounding, blending plain colours by percentage, and
// rounding half to even.
#pragma once

#include <cmath>
#include <cstdint>

#include "forms/Color.h"

namespace skinbutton {

// lo when value < lo, otherwise the smaller of value and hi (so lo wins when lo > hi).
constexpr std::int32_t Clamp(std::int32_t value, std::int32_t lo, std::int32_t hi) {
  if (value < lo) return lo;
  return value < hi ? value : hi;
}

// Moves each channel of `from` `percentage` per cent of the way to `to` (the percentage bounded to
// 0..100), truncating toward zero: a falling channel moves a little less far than a rising one.
// Both colours are plain (0x00BBGGRR); system colours are resolved before they get here.
constexpr forms::OleColor BlendRgb(forms::OleColor from, forms::OleColor to,
                                   std::int32_t percentage) {
  const std::int32_t p = Clamp(percentage, 0, 100);
  const auto mix = [p](std::int32_t c1, std::int32_t c2) { return c1 + ((c2 - c1) * p) / 100; };
  return forms::Rgb(mix(forms::RedOf(from), forms::RedOf(to)),
                    mix(forms::GreenOf(from), forms::GreenOf(to)),
                    mix(forms::BlueOf(from), forms::BlueOf(to)));
}

// Nearest integer, ties to the even one, bounded to the 32-bit range.
inline std::int32_t RoundHalfEven(double value) {
  if (!(value > -2147483648.0)) return INT32_MIN;  // also NaN
  if (value > 2147483647.0) return INT32_MAX;
  // The default floating-point environment rounds to nearest, ties to even.
  return static_cast<std::int32_t>(std::nearbyint(value));
}

}  // namespace skinbutton
