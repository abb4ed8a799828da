// Conversion between the program's UTF-8 text and code page 936 (GBK), the encoding of the
// settings file on the systems the program is made for.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// Converts UTF-8 text to code page 936. Returns nullopt when the input is not valid UTF-8 or holds
// a character that code page 936 cannot represent.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

// Converts code page 936 bytes to UTF-8. Returns nullopt when the input holds a byte sequence that
// is not a code page 936 character (a stray 0xFF, a lead byte without a valid trail byte, ...).
std::optional<std::string> GbkToUtf8(std::string_view gbk);

// Like GbkToUtf8, but never fails: every byte that does not start a valid character becomes
// U+FFFD and the conversion goes on with the next byte.
std::string GbkToUtf8Lossy(std::string_view gbk);

// Returns the text unchanged when it is valid UTF-8; otherwise every byte that does not start a
// valid sequence becomes U+FFFD.
std::string SanitizeUtf8(std::string_view text);

// Whether the text is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Length in bytes (1 or 2) of the code page 936 character that starts at `pos`: a lead byte
// 0x81-0xFE followed by a trail byte 0x40-0x7E or 0x80-0xFE takes two bytes, anything else one.
// Returns 0 when `pos` is at or past the end.
std::size_t GbkCharLength(std::string_view text, std::size_t pos);

// Length in bytes (1-4) of the UTF-8 sequence that starts at `pos`, judged by its lead byte and
// the continuation bytes that follow; a byte that starts no complete sequence counts as 1.
// Returns 0 when `pos` is at or past the end.
std::size_t Utf8CharLength(std::string_view text, std::size_t pos);

}  // namespace settings
