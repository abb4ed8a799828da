// What the fuzz targets share: a check that stops the run with a message (libFuzzer then reports
// a crash and keeps the input that caused it), and a printable form of byte strings.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// Bytes as a C string literal, so a failing case can be pasted into a unit test.
inline std::string Printable(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
      out += "\"\"";  // ends the escape, so a following hex digit is not read into it
    }
  }
  return out + "\"";
}

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "\n*** check failed: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace fuzz

// Stops the run when `condition` is false. `detail` (a string describing the input) is only
// worked out then, so passing checks cost nothing beyond the condition.
#define FUZZ_CHECK(condition, what, detail)       \
  do {                                            \
    if (!(condition)) ::fuzz::Fail(what, detail); \
  } while (false)
