// Conversions of user-typed and stored texts to numbers. Both refuse anything that is not a plain
// decimal number, instead of guessing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

constexpr int kMaxTalkMinutes = 32767;

// `text` with the full-width forms of ASCII (U+FF01..U+FF5E, as a Chinese input method types
// digits, signs, colons and letters) and the ideographic space made ASCII; every other character
// stays as it is.
std::string NarrowFullWidth(std::string_view text);

// The talk length typed in the setup window, in whole minutes from 0 to kMaxTalkMinutes. Accepts
// surrounding spaces (also tabs and the full-width space), an optional leading "+", full-width
// digits and decimal point, and a fraction, rounded to the nearest whole number with halves to the
// even neighbour ("2.5" is 2, "3.5" is 4). Anything else (letters, empty, a sign "-", exponents,
// digit groups, values that round above the limit) gives nullopt.
std::optional<int> ToMinutes(std::string_view text);

// A number stored in the settings file (a colour, an option): a signed 32-bit decimal integer
// with optional surrounding spaces and sign; a fraction rounds as in ToMinutes. Anything else
// gives nullopt.
std::optional<std::int32_t> ToStoredNumber(std::string_view text);

}  // namespace settings
