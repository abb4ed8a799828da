// The section and key names a settings file holds, found by a scan of its own, so the fuzz
// targets can look up every key the file has. The scan may find more than the reader would
// accept (that only adds look-ups); names come back as UTF-8, the form callers pass them in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/Gbk.h"
#include "settings/PrivateProfile.h"

namespace fuzz {

struct ProfileName {
  std::string section;  // the header above the key ("" above the first header)
  std::string key;      // "" for a header line
};

inline bool StartsWithUtf8Bom(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF");
}

// Every header and key line of `file`, in file order; at most `limit` of them.
inline std::vector<ProfileName> ScanNames(std::string_view file, std::size_t limit = 64) {
  const bool utf8 = settings::ReadsAsUtf8(file);
  if (StartsWithUtf8Bom(file)) file.remove_prefix(3);
  const auto trim = [](std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
  };
  const auto toUtf8 = [utf8](std::string_view name) -> std::optional<std::string> {
    if (utf8) return settings::IsValidUtf8(name) ? std::optional(std::string(name)) : std::nullopt;
    return settings::GbkToUtf8(name);
  };
  // Position of the first `wanted` that is a character of its own (not a trail byte).
  const auto find = [utf8](std::string_view text, char wanted) {
    for (std::size_t pos = 0; pos < text.size();
         pos += utf8 ? 1 : settings::GbkCharLength(text, pos)) {
      if (text[pos] == wanted) return pos;
    }
    return std::string_view::npos;
  };

  std::vector<ProfileName> names;
  std::string section;
  std::size_t begin = 0;
  while (begin < file.size() && names.size() < limit) {
    std::size_t end = file.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = trim(file.substr(begin, end - begin));
    begin = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = find(line.substr(1), ']');
      if (close == std::string_view::npos) continue;
      if (auto name = toUtf8(trim(line.substr(1, close)))) {
        section = *name;
        names.push_back({section, ""});
      }
      continue;
    }
    const std::size_t equals = find(line, '=');
    if (equals == std::string_view::npos) continue;
    if (auto name = toUtf8(trim(line.substr(0, equals)))) names.push_back({section, *name});
  }
  return names;
}

// ASCII case folding, as the reader compares names.
inline std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace fuzz
