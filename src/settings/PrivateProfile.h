// Reading and writing of private-profile (INI) text held in memory. The text is UTF-8 when it
// begins with the UTF-8 byte-order mark, or when a `[配置]` header is there only when its bytes
// are read as UTF-8 (a file an editor saved as UTF-8 without the mark); otherwise it is code page
// 936. Names, values and defaults passed in and returned are UTF-8.
//
// Layout understood:
//   - A line is ended by CR LF, LF or CR; the last line may have no line end.
//   - `[name]` starts a section. Spaces inside the brackets do not count. Text after the first
//     `]` is ignored. A line starting with `[` without a `]` is neither a header nor a key.
//   - `name=value` is a key. Spaces and tabs around the name do not count; the value is what
//     follows the first `=`.
//   - A line starting with `;` is a comment; any other line without `=` is ignored.
//   - Leading spaces and tabs of a line are skipped before any of the above is decided.
//   - Keys above the first section header belong to no section.
//   - Names match regardless of ASCII case. Only the first section of a name is used, and in it
//     the first key of a name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The section whose header decides the encoding of a text without the byte-order mark.
inline constexpr std::string_view kEncodingSection = "配置";

// Whether the text is read and written as UTF-8 (see above).
bool ReadsAsUtf8(std::string_view fileBytes);

// Looks up `key` in `section` and returns its value, or `defaultValue` when the section or key is
// not there or a name has no form in the text's encoding.
//
// The value loses surrounding spaces and tabs and then one pair of surrounding quotes ("..." or
// '...'); a NUL byte ends it. Like a caller-supplied buffer of `bufferSize` bytes with its
// terminator, it is cut to at most bufferSize - 1 bytes in the text's encoding, never inside a
// character. Bytes that are not valid in that encoding come back as U+FFFD. The default is
// returned as given.
std::string GetProfileString(std::string_view fileBytes, std::string_view section,
                             std::string_view key, std::string_view defaultValue,
                             std::size_t bufferSize = 128);

// Returns `fileBytes` with `key` in `section` set to `value`:
//   - an existing key's line becomes `key=value`, with the key spelled as in the text and the
//     line's own line end kept;
//   - a new key goes on a new line after the last key line of the section (after its header when
//     it has no keys);
//   - a new section with the key goes at the end, after a line end is added to a last line that
//     has none.
// New lines end with CR LF. Every other byte stays as it was. Empty text becomes
// "[section]\r\nkey=value\r\n" in code page 936.
//
// Returns nullopt, and nothing should be written, when a name or the value has no form in the
// text's encoding or could not be read back as written: an empty name, a line break or NUL in any
// of them, a `]` in the section name, a `=` in the key name or a key name starting with `[` or `;`,
// or a new section header that would make the text read as UTF-8.
std::optional<std::string> WriteProfileString(std::string_view fileBytes, std::string_view section,
                                              std::string_view key, std::string_view value);

}  // namespace settings
