#include "settings/NumberText.h"

#include <string>

#include "forms/AsciiText.h"

namespace settings {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Parses [sign] digits [. digits] and rounds half to even. Returns nullopt for anything else or a
// magnitude above `limit`.
std::optional<std::int64_t> RoundDecimal(std::string_view text, bool allowMinus,
                                         std::int64_t limit) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || (allowMinus && text.front() == '-'))) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t whole = 0;
  std::size_t i = 0;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
    whole = whole * 10 + (text[i] - '0');
    if (whole > limit + 1) return std::nullopt;
  }
  std::size_t fractionDigits = 0;
  int firstFraction = 0;
  bool restNonZero = false;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++fractionDigits) {
      if (fractionDigits == 0) {
        firstFraction = text[i] - '0';
      } else if (text[i] != '0') {
        restNonZero = true;
      }
    }
  }
  if (i != text.size() || digits + fractionDigits == 0) return std::nullopt;
  const bool roundUp = firstFraction > 5 || (firstFraction == 5 && (restNonZero || whole % 2 == 1));
  if (roundUp) ++whole;
  if (whole > limit) return std::nullopt;
  return negative ? -whole : whole;
}

}  // namespace

std::string NarrowFullWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 == 0xEF && i + 2 < text.size()) {
      const auto b1 = static_cast<unsigned char>(text[i + 1]);
      const auto b2 = static_cast<unsigned char>(text[i + 2]);
      // U+FF01..U+FF3F are EF BC 81..BF, U+FF40..U+FF5E are EF BD 80..9E; each sits 0xFEE0
      // above its ASCII form.
      int ascii = -1;
      if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) ascii = b2 - 0x81 + 0x21;
      if (b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) ascii = b2 - 0x80 + 0x60;
      if (ascii >= 0) {
        out.push_back(static_cast<char>(ascii));
        i += 2;
        continue;
      }
    }
    if (b0 == 0xE3 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        static_cast<unsigned char>(text[i + 2]) == 0x80) {
      out.push_back(' ');
      i += 2;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

std::optional<int> ToMinutes(std::string_view text) {
  const std::string narrow = NarrowFullWidth(text);
  const auto value = RoundDecimal(forms::TrimBlanks(narrow), /*allowMinus=*/false, kMaxTalkMinutes);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<std::int32_t> ToStoredNumber(std::string_view text) {
  const auto value = RoundDecimal(forms::TrimBlanks(text), /*allowMinus=*/true, 2147483648LL);
  if (!value || *value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

}  // namespace settings
