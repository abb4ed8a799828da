// Any text typed as the talk length: the conversion never crashes, gives whole minutes from 0 to
// 32767 or nothing, agrees with a plain decimal reading of the same text, and does not depend on
// surrounding spaces or on full-width digits. The stored colour's conversion is checked beside it.
// The reader of every form of length keeps the plain minutes' meaning, stays in its ranges, and
// reads a signed length as the same length with a sign.
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "settings/NumberText.h"
#include "timer/TalkLength.h"

namespace {

using fuzz::Printable;

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A second reading of plain ASCII decimals with at most 15 digits, through the C library's
// number parser and its rounding (exact at that length): nothing for anything else.
struct Decimal {
  bool shortEnough = false;  // the reading below is exact
  std::optional<double> rounded;
};

Decimal ReadDecimal(std::string_view text, bool allowMinus) {
  Decimal result;
  text = TrimBlanks(text);
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || (allowMinus && body.front() == '-'))) {
    body.remove_prefix(1);
  }
  std::size_t digits = 0;
  std::size_t dots = 0;
  for (const char c : body) {
    if (IsAsciiDigit(c)) {
      ++digits;
    } else if (c == '.') {
      ++dots;
    } else {
      return result;  // not a plain decimal
    }
  }
  if (digits > 15) return result;
  result.shortEnough = true;
  if (digits == 0 || dots > 1) return result;
  const std::string copy(text);
  std::fesetround(FE_TONEAREST);
  result.rounded = std::nearbyint(std::strtod(copy.c_str(), nullptr));  // halves to even
  return result;
}

// `text` with every ASCII digit, '+' and '.' in its full-width form (U+FF10.., U+FF0B, U+FF0E).
std::string Widen(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (IsAsciiDigit(c) || c == '+' || c == '.') {
      out += "\xEF\xBC";
      out += static_cast<char>(c - '0' + 0x90);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto what = [&] { return "text " + Printable(text); };

  const std::optional<int> minutes = settings::ToMinutes(text);
  FUZZ_CHECK(!minutes || (*minutes >= 0 && *minutes <= settings::kMaxTalkMinutes),
             "minutes lie in 0..32767", what());
  if (minutes) {
    FUZZ_CHECK(settings::ToMinutes(std::to_string(*minutes)) == minutes, "the result reads back",
               what());
  }
  FUZZ_CHECK(settings::ToMinutes(" \t" + text + "\t ") == minutes,
             "surrounding blanks do not count", what());
  FUZZ_CHECK(settings::ToMinutes("\u3000" + text + "\u3000") == minutes,
             "surrounding full-width spaces do not count", what());

  const std::optional<timer::TalkLength> length = timer::ReadTalkLength(text);
  if (minutes) {
    FUZZ_CHECK(length && !length->untilClock && length->seconds == *minutes * 60,
               "a plain number keeps its meaning", what());
  } else if (length && length->untilClock) {
    FUZZ_CHECK(length->seconds >= 0 && length->seconds < 24 * 3600, "a clock time is in a day",
               what());
  } else if (length) {
    FUZZ_CHECK(length->seconds >= 1 && length->seconds <= timer::kMaxTypedSeconds,
               "a length in the new forms lies in 1 s..99:59:59", what());
  }
  FUZZ_CHECK(timer::ReadTalkLength(" \t" + text + "\u3000") == length,
             "surrounding blanks do not change the length", what());
  const std::optional<int> adjustment = timer::ReadAdjustment(text);
  if (adjustment) {
    FUZZ_CHECK(*adjustment != 0 && *adjustment >= -timer::kMaxTypedSeconds &&
                   *adjustment <= timer::kMaxTypedSeconds,
               "an adjustment is never zero nor over 99:59:59", what());
  }
  const std::optional<int> plus = timer::ReadAdjustment("+" + text);
  const std::optional<int> minus = timer::ReadAdjustment("-" + text);
  FUZZ_CHECK(plus.has_value() == minus.has_value() && (!plus || *plus == -*minus),
             "more and less read the same length", what());
  if (plus && !text.empty() && text.front() != '+' && text.front() != '-' && text.front() != ' ' &&
      text.front() != '\t') {
    FUZZ_CHECK(length && !length->untilClock, "an adjustment is a length with a sign", what());
  }

  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    FUZZ_CHECK(settings::ToMinutes(Widen(text)) == minutes, "full-width digits count as digits",
               what());

    const Decimal decimal = ReadDecimal(text, /*allowMinus=*/false);
    if (decimal.shortEnough) {
      const std::optional<double>& expected = decimal.rounded;
      const bool inRange = expected && *expected >= 0 && *expected <= settings::kMaxTalkMinutes;
      FUZZ_CHECK(minutes.has_value() == inRange && (!inRange || *minutes == *expected),
                 "minutes agree with a plain decimal reading", what());
    }

    // The colour reads the same numbers, signed and over the 32-bit range.
    const std::optional<std::int32_t> color = settings::ToStoredNumber(text);
    if (text.find('-') == std::string::npos) {
      FUZZ_CHECK(
          minutes == (color && *color <= settings::kMaxTalkMinutes ? std::optional<int>(*color)
                                                                   : std::nullopt),
          "minutes and colour read the same numbers", what());
    }
    const Decimal signedDecimal = ReadDecimal(text, /*allowMinus=*/true);
    if (signedDecimal.shortEnough) {
      const std::optional<double>& expected = signedDecimal.rounded;
      const bool inRange = expected && *expected >= INT32_MIN && *expected <= INT32_MAX;
      FUZZ_CHECK(color.has_value() == inRange && (!inRange || *color == *expected),
                 "the colour agrees with a plain decimal reading", what());
    }
  } else {
    (void)settings::ToStoredNumber(text);
  }
  return 0;
}
