// The phone links' two text helpers on any text: a form body's value (what the control page and
// curl send with a command) and a JSON string (what the state document and every error are made
// of). The input is "KEY\0VALUE\0BODY"; with fewer NULs the key is "length", the value empty and
// the whole input the body. Checks:
//   - JsonString gives a JSON string as RFC 8259 has it (quotes around it, no raw control byte,
//     only the standard escapes), which reads back as the text; valid UTF-8 stays valid; no line
//     break, so it fits on one line of an event stream; JsonError is a JSON object around it;
//   - FormValue reads back what a browser's form encoding (spaces as '+', the rest as %XX in
//     either case of hex digits) makes of a key and value, also with other pairs before it and
//     anything after it; text without '%', '+' and '&' comes back as it is; a value never grows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "remote/Gate.h"

namespace {

using fuzz::Printable;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a JSON string (RFC 8259, section 7) that must fill all of `json`; its bytes, with \u
// escapes below U+0080 taken back to the byte they stand for, or nothing when it is not one.
// (JsonString writes no other \u escapes.)
std::optional<std::string> ReadJsonString(std::string_view json) {
  if (json.size() < 2 || json.front() != '"' || json.back() != '"') return std::nullopt;
  json = json.substr(1, json.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto byte = static_cast<unsigned char>(json[i]);
    if (byte < 0x20 || byte == '"') return std::nullopt;  // must be escaped
    if (byte != '\\') {
      out += json[i];
      continue;
    }
    if (++i == json.size()) return std::nullopt;
    switch (json[i]) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case '/':
        out += '/';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        if (i + 4 >= json.size()) return std::nullopt;
        int code = 0;
        for (int k = 1; k <= 4; ++k) {
          const int digit = HexDigit(json[i + k]);
          if (digit < 0) return std::nullopt;
          code = code * 16 + digit;
        }
        if (code >= 0x80) return std::nullopt;
        out += static_cast<char>(code);
        i += 4;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (b < 0x80) {
      length = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

// A browser's form encoding of `text`: letters, digits and "*-._" as they are, spaces as '+',
// every other byte as %XX.
std::string FormEncode(std::string_view text, bool upperHex) {
  const char* hex = upperHex ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
        c == '-' || c == '.' || c == '_') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

void CheckJson(std::string_view text) {
  const std::string json = remote::JsonString(text);
  const auto what = [&] { return "text " + Printable(text) + "\njson " + Printable(json); };
  const std::optional<std::string> read = ReadJsonString(json);
  FUZZ_CHECK(read.has_value(), "JsonString gives a JSON string", what());
  FUZZ_CHECK(*read == text, "the JSON string reads back as the text", what());
  FUZZ_CHECK(json.find_first_of("\r\n") == std::string::npos,
             "a JSON string fits on one line of an event stream", what());
  if (IsValidUtf8(text)) FUZZ_CHECK(IsValidUtf8(json), "valid UTF-8 stays valid", what());
  FUZZ_CHECK(remote::JsonError(text) == "{\"error\":" + json + "}", "JsonError is an object",
             what());
}

void CheckForm(std::string_view key, std::string_view value, std::string_view body) {
  const auto what = [&] {
    return "key " + Printable(key) + "\nvalue " + Printable(value) + "\nbody " + Printable(body);
  };
  const std::string found = remote::FormValue(body, key);
  FUZZ_CHECK(found.size() <= body.size(), "a value is never longer than the body", what());
  // Nothing but '%', '+' and '&' has a meaning in a form: text without them is taken as it is.
  if (body.find_first_of("%+&") == std::string_view::npos) {
    const std::string plain = "k=" + std::string(body);
    FUZZ_CHECK(remote::FormValue(plain, "k") == body, "plain text is taken as it is", what());
  }
  if (key.empty()) return;  // a form has no pair without a name to look up
  for (const bool upper : {false, true}) {
    const std::string pair = FormEncode(key, upper) + "=" + FormEncode(value, upper);
    FUZZ_CHECK(remote::FormValue(pair, key) == value, "an encoded pair reads back", what());
    FUZZ_CHECK(remote::FormValue(pair + "&" + std::string(body), key) == value,
               "the first pair of a name counts", what());
    const std::string other = std::string(key) + "x";
    FUZZ_CHECK(
        remote::FormValue(FormEncode(other, upper) + "=" + FormEncode(body, upper) + "&&" + pair,
                          key) == value,
        "other names and empty pairs before it do not count", what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckJson(input);
  const std::size_t first = input.find('\0');
  const std::size_t second = first == std::string_view::npos ? first : input.find('\0', first + 1);
  if (second == std::string_view::npos) {
    CheckForm("length", "", input);
  } else {
    CheckForm(input.substr(0, first), input.substr(first + 1, second - first - 1),
              input.substr(second + 1));
  }
  return 0;
}
