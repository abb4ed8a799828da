#include "settings/Gbk.h"

#include "settings/SystemFiles.h"

namespace settings {
namespace {

bool IsTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

bool IsContinuationByte(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence that starts at `pos`, or 0 when none does. Judged by
// the standard's table of well-formed byte sequences: no overlong forms, no surrogates, nothing
// above U+10FFFF. (glibc's UTF-8 converter accepts the old five- and six-byte forms and code
// points up to 0x7FFFFFFF, so it cannot be the judge.)
std::size_t ValidUtf8Length(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (pos + length > text.size() || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuationByte(byte(i))) return 0;
  }
  return length;
}

// Whether the UTF-8 text holds a Unicode tag character (U+E0000..U+E007F, F3 A0 80 80 to
// F3 A0 81 BF). glibc's converters drop those without an error, so a conversion that meets one
// would lose text and still report success.
bool HoldsTagCharacter(std::string_view utf8) {
  for (std::size_t pos = utf8.find("\xF3\xA0"); pos != std::string_view::npos;
       pos = utf8.find("\xF3\xA0", pos + 1)) {
    if (pos + 2 < utf8.size() && (utf8[pos + 2] == '\x80' || utf8[pos + 2] == '\x81')) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  if (HoldsTagCharacter(utf8)) return std::nullopt;
  return ConvertCodePage936(utf8, true, nullptr);
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
  return ConvertCodePage936(gbk, false, nullptr);
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
  return ConvertCodePage936(gbk, false, kReplacementCharacter).value_or(std::string());
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = ValidUtf8Length(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

std::string SanitizeUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = ValidUtf8Length(text, pos);
    if (length == 0) {
      out += kReplacementCharacter;
      ++pos;
    } else {
      out.append(text.substr(pos, length));
      pos += length;
    }
  }
  return out;
}

std::size_t GbkCharLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead >= 0x81 && lead <= 0xFE && pos + 1 < text.size() &&
      IsTrailByte(static_cast<unsigned char>(text[pos + 1]))) {
    return 2;
  }
  return 1;
}

std::size_t Utf8CharLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  if (pos + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuationByte(static_cast<unsigned char>(text[pos + i]))) return 1;
  }
  return length;
}

}  // namespace settings
