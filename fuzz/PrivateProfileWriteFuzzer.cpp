// Any bytes as a settings file, and a section, key and value from the input: writing never
// crashes and changes only the key written. Every other key reads as before, the bytes change in
// one place only (the key's own line, or the lines added for it), the key reads back as written,
// and writing again is stable.
//
// Input: one flags byte, then section NUL key NUL value NUL file. Flag bit 0 takes the section,
// bit 1 the key, from the names the file holds (the rest of the byte picks which), so that
// existing keys are written as often as new ones.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "ProfileNames.h"
#include "settings/Gbk.h"
#include "settings/PrivateProfile.h"

namespace {

using fuzz::Printable;

constexpr std::string_view kMissingA = "\x01missing";
constexpr std::string_view kMissingB = "\x02missing";
constexpr std::size_t kNoLimit = std::size_t{1} << 30;

struct Input {
  std::string section;
  std::string key;
  std::string value;
  std::string file;
};

std::string_view NextField(std::string_view& rest) {
  const std::size_t end = rest.find('\0');
  const std::string_view field = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return field;
}

Input Parse(std::string_view bytes) {
  Input input;
  if (bytes.empty()) return input;
  const auto flags = static_cast<unsigned char>(bytes.front());
  bytes.remove_prefix(1);
  input.section = NextField(bytes);
  input.key = NextField(bytes);
  input.value = NextField(bytes);
  input.file = bytes;
  if ((flags & 3) != 0) {
    const std::vector<fuzz::ProfileName> names = fuzz::ScanNames(input.file);
    if (!names.empty()) {
      const fuzz::ProfileName& picked = names[(flags >> 2) % names.size()];
      if (flags & 1) input.section = picked.section;
      if (flags & 2) input.key = picked.key;
    }
  }
  return input;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// What reading gives for a value written as `value`: without surrounding blanks and without one
// pair of surrounding quotes.
std::string ReadBackForm(std::string_view value) {
  value = TrimBlanks(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// Whether the writer may refuse: some text has no form in the file's encoding (UTF-8 or code page
// 936, as the reader decides) or could not be read back as written.
bool WriteMustBeRefused(const Input& input) {
  const bool utf8 = settings::ReadsAsUtf8(input.file);
  const auto encode = [utf8](std::string_view text) -> std::optional<std::string> {
    if (utf8) return settings::IsValidUtf8(text) ? std::optional(std::string(text)) : std::nullopt;
    return settings::Utf8ToGbk(text);
  };
  const auto section = encode(TrimBlanks(input.section));
  const auto key = encode(TrimBlanks(input.key));
  const auto value = encode(input.value);
  if (!section || !key || !value || section->empty() || key->empty()) return true;
  const auto hasBreak = [](std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
  };
  if (hasBreak(*section) || hasBreak(*key) || hasBreak(*value)) return true;
  if (key->front() == '[' || key->front() == ';') return true;
  // `]` and `=` count only as characters of their own, not as the trail byte of a character.
  const auto has = [utf8](std::string_view text, char wanted) {
    for (std::size_t pos = 0; pos < text.size();
         pos += utf8 ? 1 : settings::GbkCharLength(text, pos)) {
      if (text[pos] == wanted) return true;
    }
    return false;
  };
  if (has(*section, ']') || has(*key, '=')) return true;
  // A header added to a code page 936 file must not make the file read as UTF-8.
  return !utf8 && settings::ReadsAsUtf8(input.file + "\r\n[" + *section + "]\r\n");
}

std::size_t Count(std::string_view text, char c) {
  std::size_t count = 0;
  for (const char x : text) count += x == c;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Input input = Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string& file = input.file;
  const auto what = [&] {
    return "file " + Printable(file) + "\nsection " + Printable(input.section) + " key " +
           Printable(input.key) + " value " + Printable(input.value);
  };

  const std::optional<std::string> written =
      settings::WriteProfileString(file, input.section, input.key, input.value);
  FUZZ_CHECK(written.has_value() != WriteMustBeRefused(input),
             "a write is refused exactly when a name or the value cannot be written", what());
  if (!written) return 0;
  const std::string& result = *written;

  // The key reads back as written.
  FUZZ_CHECK(settings::GetProfileString(result, input.section, input.key, kMissingA, kNoLimit) ==
                 ReadBackForm(input.value),
             "the key written reads back", what() + "\nresult " + Printable(result));

  // Every other key reads as before.
  const std::string writtenSection = fuzz::FoldCase(TrimBlanks(input.section));
  const std::string writtenKey = fuzz::FoldCase(TrimBlanks(input.key));
  std::vector<fuzz::ProfileName> names = fuzz::ScanNames(file);
  names.push_back({input.section, "默认时间"});
  names.push_back({input.section, "颜色"});
  for (const fuzz::ProfileName& name : names) {
    if (fuzz::FoldCase(TrimBlanks(name.section)) == writtenSection &&
        fuzz::FoldCase(TrimBlanks(name.key)) == writtenKey) {
      continue;
    }
    for (const std::string_view missing : {kMissingA, kMissingB}) {
      FUZZ_CHECK(settings::GetProfileString(file, name.section, name.key, missing, kNoLimit) ==
                     settings::GetProfileString(result, name.section, name.key, missing, kNoLimit),
                 "every other key reads as before",
                 what() + "\nresult " + Printable(result) + "\nother section " +
                     Printable(name.section) + " key " + Printable(name.key));
    }
  }

  // The bytes change in one place. Outside the longest common beginning and end of the two
  // texts, a replaced value removes and adds bytes within its own line, and a new key or section
  // removes nothing and adds one to three whole lines (with a line end for a last line without).
  std::size_t prefix = 0;
  while (prefix < file.size() && prefix < result.size() && file[prefix] == result[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < file.size() - prefix && suffix < result.size() - prefix &&
         file[file.size() - 1 - suffix] == result[result.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::string_view removed =
      std::string_view(file).substr(prefix, file.size() - prefix - suffix);
  const std::string_view added =
      std::string_view(result).substr(prefix, result.size() - prefix - suffix);
  const auto change = [&] {
    return what() + "\nresult " + Printable(result) + "\nremoved " + Printable(removed) +
           " added " + Printable(added);
  };
  const bool existed =
      settings::GetProfileString(file, input.section, input.key, kMissingA) != kMissingA ||
      settings::GetProfileString(file, input.section, input.key, kMissingB) != kMissingB;
  if (existed) {
    FUZZ_CHECK(removed.find_first_of("\r\n") == std::string_view::npos &&
                   added.find_first_of("\r\n") == std::string_view::npos,
               "a replaced value changes its own line only", change());
  } else {
    const std::size_t lines = Count(added, '\n');
    FUZZ_CHECK(removed.empty() && lines >= 1 && lines <= 3 && Count(added, '\r') == lines &&
                   added.find(std::string_view("\0", 1)) == std::string_view::npos,
               "a new key only adds whole lines", change());
  }

  // Writing the same again changes nothing, and a second value replaces the first in place.
  FUZZ_CHECK(settings::WriteProfileString(result, input.section, input.key, input.value) == result,
             "writing the same value again changes nothing", change());
  FUZZ_CHECK(settings::WriteProfileString(result, input.section, input.key, "25") ==
                 settings::WriteProfileString(file, input.section, input.key, "25"),
             "a later write replaces an earlier one as if it had not been", change());
  return 0;
}
