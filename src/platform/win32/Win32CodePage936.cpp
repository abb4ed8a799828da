// Code page 936 through the system's own tables (MultiByteToWideChar / WideCharToMultiByte). The
// code page is always named: the ANSI code page of the running system may be another one.
#include <windows.h>

#include "settings/Gbk.h"
#include "settings/SystemFiles.h"

namespace settings {
namespace {

constexpr UINT kCodePage936 = 936;

// The UTF-16 form of one valid UTF-8 sequence.
std::wstring DecodeUtf8Char(std::string_view utf8) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  char32_t code = 0;
  switch (utf8.size()) {
    case 1:
      code = byte(0);
      break;
    case 2:
      code = (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
      break;
    case 3:
      code = (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
      break;
    default:
      code = (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
             (byte(3) & 0x3Fu);
      break;
  }
  if (code < 0x10000) return std::wstring(1, static_cast<wchar_t>(code));
  code -= 0x10000;
  return {static_cast<wchar_t>(0xD800 + (code >> 10)),
          static_cast<wchar_t>(0xDC00 + (code & 0x3FF))};
}

// One UTF-8 character as code page 936 bytes, or nullopt when it is invalid or has no GBK form.
std::optional<std::string> ToCodePage936(std::string_view utf8Char) {
  if (utf8Char.size() == 1 && static_cast<unsigned char>(utf8Char[0]) < 0x80) {
    return std::string(utf8Char);
  }
  if (!IsValidUtf8(utf8Char)) return std::nullopt;
  const std::wstring wide = DecodeUtf8Char(utf8Char);
  char out[8];
  BOOL usedDefault = FALSE;
  const int length =
      WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, wide.data(),
                          static_cast<int>(wide.size()), out, sizeof out, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  return std::string(out, static_cast<std::size_t>(length));
}

// One code page 936 character (one or two bytes) as UTF-8, or nullopt when it is none.
std::optional<std::string> FromCodePage936(std::string_view gbkChar) {
  if (gbkChar.size() == 1 && static_cast<unsigned char>(gbkChar[0]) < 0x80) {
    return std::string(gbkChar);
  }
  wchar_t wide[4];
  const int length = MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, gbkChar.data(),
                                         static_cast<int>(gbkChar.size()), wide, 4);
  if (length <= 0) return std::nullopt;
  char out[16];
  const int utf8Length =
      WideCharToMultiByte(CP_UTF8, 0, wide, length, out, sizeof out, nullptr, nullptr);
  if (utf8Length <= 0) return std::nullopt;
  return std::string(out, static_cast<std::size_t>(utf8Length));
}

}  // namespace

std::optional<std::string> ConvertCodePage936(std::string_view input, bool toCodePage936,
                                              const char* replacement) {
  // Character by character, so that a bad one is replaced alone and the rest still converts; the
  // settings file is a few hundred bytes.
  std::string output;
  output.reserve(input.size() * 2);
  std::size_t at = 0;
  while (at < input.size()) {
    const std::size_t length = toCodePage936 ? Utf8CharLength(input, at) : GbkCharLength(input, at);
    const std::string_view one = input.substr(at, length);
    const std::optional<std::string> converted =
        toCodePage936 ? ToCodePage936(one) : FromCodePage936(one);
    if (converted) {
      output += *converted;
    } else if (replacement != nullptr) {
      output += replacement;
    } else {
      return std::nullopt;
    }
    at += length;
  }
  return output;
}

}  // namespace settings
