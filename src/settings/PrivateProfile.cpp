#include "settings/PrivateProfile.h"

#include <vector>

#include "forms/AsciiText.h"
#include "settings/Gbk.h"

namespace settings {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kNewLine = "\r\n";
constexpr std::string_view kEncodingSectionGbk = "\xC5\xE4\xD6\xC3";  // 配置 in code page 936

enum class Encoding { kGbk, kUtf8 };

struct Text {
  Encoding encoding;
  std::size_t bodyStart;  // first byte after the byte-order mark, if any
};

// Only ASCII delimiters are searched for. In UTF-8 no byte of a multi-byte character is ASCII, so
// stepping byte by byte is safe; in code page 936 a trail byte may look like `]` or a letter, so
// two-byte characters are stepped over whole.
std::size_t CharLength(Encoding encoding, std::string_view text, std::size_t pos) {
  return encoding == Encoding::kGbk ? GbkCharLength(text, pos) : 1;
}

std::size_t FindChar(Encoding encoding, std::string_view text, char wanted) {
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(encoding, text, pos)) {
    if (text[pos] == wanted) return pos;
  }
  return std::string_view::npos;
}

bool NamesEqual(Encoding encoding, std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t pos = 0; pos < a.size();) {
    const std::size_t length = CharLength(encoding, a, pos);
    if (length != CharLength(encoding, b, pos)) return false;
    if (length == 1) {
      if (forms::AsciiLower(a[pos]) != forms::AsciiLower(b[pos])) return false;
    } else if (a.substr(pos, length) != b.substr(pos, length)) {
      return false;
    }
    pos += length;
  }
  return true;
}

struct Line {
  std::size_t begin = 0;
  std::size_t contentEnd = 0;  // where the line end starts
  std::size_t end = 0;         // after the line end

  enum class Kind { kOther, kSection, kKey } kind = Kind::kOther;
  std::string_view name;      // trimmed section or key name
  std::string_view rawValue;  // everything after the first `=`
};

Line ParseLine(Encoding encoding, std::string_view fileBytes, std::size_t begin,
               std::size_t contentEnd, std::size_t end) {
  Line line;
  line.begin = begin;
  line.contentEnd = contentEnd;
  line.end = end;
  std::string_view content = fileBytes.substr(begin, contentEnd - begin);
  while (!content.empty() && forms::IsBlank(content.front())) content.remove_prefix(1);
  if (content.empty() || content.front() == ';') return line;
  if (content.front() == '[') {
    const std::string_view inside = content.substr(1);
    const std::size_t close = FindChar(encoding, inside, ']');
    if (close != std::string_view::npos) {
      line.kind = Line::Kind::kSection;
      line.name = forms::TrimBlanks(inside.substr(0, close));
    }
    return line;
  }
  const std::size_t equals = FindChar(encoding, content, '=');
  if (equals == std::string_view::npos) return line;
  line.kind = Line::Kind::kKey;
  line.name = forms::TrimBlanks(content.substr(0, equals));
  line.rawValue = content.substr(equals + 1);
  return line;
}

std::vector<Line> SplitLines(Encoding encoding, std::string_view fileBytes, std::size_t start) {
  std::vector<Line> lines;
  std::size_t begin = start;
  while (begin < fileBytes.size()) {
    std::size_t contentEnd = fileBytes.find_first_of("\r\n", begin);
    std::size_t end;
    if (contentEnd == std::string_view::npos) {
      contentEnd = end = fileBytes.size();
    } else if (fileBytes[contentEnd] == '\r' && contentEnd + 1 < fileBytes.size() &&
               fileBytes[contentEnd + 1] == '\n') {
      end = contentEnd + 2;
    } else {
      end = contentEnd + 1;
    }
    lines.push_back(ParseLine(encoding, fileBytes, begin, contentEnd, end));
    begin = end;
  }
  return lines;
}

bool HasSection(Encoding encoding, std::string_view fileBytes, std::string_view section) {
  for (const Line& line : SplitLines(encoding, fileBytes, 0)) {
    if (line.kind == Line::Kind::kSection && NamesEqual(encoding, line.name, section)) return true;
  }
  return false;
}

// A file with the mark is UTF-8. Without it, a file is code page 936 unless the program's own
// section is there only when the bytes are read as UTF-8: an editor (Notepad, for one) saved it
// that way, and reading it as code page 936 would lose every setting.
Text DetectEncoding(std::string_view fileBytes) {
  if (fileBytes.starts_with(kUtf8Bom)) return {Encoding::kUtf8, kUtf8Bom.size()};
  if (!HasSection(Encoding::kGbk, fileBytes, kEncodingSectionGbk) &&
      HasSection(Encoding::kUtf8, fileBytes, kEncodingSection)) {
    return {Encoding::kUtf8, 0};
  }
  return {Encoding::kGbk, 0};
}

struct Location {
  const Line* section = nullptr;  // header of the first section of the name
  const Line* key = nullptr;      // first key of the name in that section
  const Line* lastKey = nullptr;  // last key line of that section
};

Location Locate(Encoding encoding, const std::vector<Line>& lines, std::string_view section,
                std::string_view key) {
  Location location;
  for (const Line& line : lines) {
    if (line.kind == Line::Kind::kSection) {
      if (location.section != nullptr) break;  // only the first section of a name counts
      if (NamesEqual(encoding, line.name, section)) location.section = &line;
    } else if (line.kind == Line::Kind::kKey && location.section != nullptr) {
      location.lastKey = &line;
      if (location.key == nullptr && NamesEqual(encoding, line.name, key)) location.key = &line;
    }
  }
  return location;
}

// Brings UTF-8 `text` into `encoding`; nullopt when it has no form there.
std::optional<std::string> Encode(Encoding encoding, std::string_view text) {
  if (encoding == Encoding::kGbk) return Utf8ToGbk(text);
  if (!IsValidUtf8(text)) return std::nullopt;
  return std::string(text);
}

std::string_view CleanValue(std::string_view raw) {
  raw = raw.substr(0, raw.find('\0'));
  raw = forms::TrimBlanks(raw);
  if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
    raw = raw.substr(1, raw.size() - 2);
  }
  return raw;
}

std::string_view CutToFit(Encoding encoding, std::string_view value, std::size_t limit) {
  std::size_t pos = 0;
  while (pos < value.size()) {
    const std::size_t length =
        encoding == Encoding::kGbk ? GbkCharLength(value, pos) : Utf8CharLength(value, pos);
    if (pos + length > limit) break;
    pos += length;
  }
  return value.substr(0, pos);
}

bool HasLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::string GetProfileString(std::string_view fileBytes, std::string_view section,
                             std::string_view key, std::string_view defaultValue,
                             std::size_t bufferSize) {
  const Text text = DetectEncoding(fileBytes);
  const std::optional<std::string> sectionName = Encode(text.encoding, forms::TrimBlanks(section));
  const std::optional<std::string> keyName = Encode(text.encoding, forms::TrimBlanks(key));
  if (!sectionName || !keyName) return std::string(defaultValue);

  const std::vector<Line> lines = SplitLines(text.encoding, fileBytes, text.bodyStart);
  const Location location = Locate(text.encoding, lines, *sectionName, *keyName);
  if (location.key == nullptr) return std::string(defaultValue);

  const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
  const std::string_view value = CutToFit(text.encoding, CleanValue(location.key->rawValue), limit);
  return text.encoding == Encoding::kGbk ? GbkToUtf8Lossy(value) : SanitizeUtf8(value);
}

std::optional<std::string> WriteProfileString(std::string_view fileBytes, std::string_view section,
                                              std::string_view key, std::string_view value) {
  const Text text = DetectEncoding(fileBytes);
  const std::optional<std::string> sectionName = Encode(text.encoding, forms::TrimBlanks(section));
  const std::optional<std::string> keyName = Encode(text.encoding, forms::TrimBlanks(key));
  const std::optional<std::string> encodedValue = Encode(text.encoding, value);
  if (!sectionName || !keyName || !encodedValue) return std::nullopt;
  if (sectionName->empty() || keyName->empty() || HasLineBreakOrNul(*sectionName) ||
      HasLineBreakOrNul(*keyName) || HasLineBreakOrNul(*encodedValue) ||
      FindChar(text.encoding, *sectionName, ']') != std::string_view::npos ||
      FindChar(text.encoding, *keyName, '=') != std::string_view::npos || keyName->front() == '[' ||
      keyName->front() == ';') {
    return std::nullopt;
  }

  const std::vector<Line> lines = SplitLines(text.encoding, fileBytes, text.bodyStart);
  const Location location = Locate(text.encoding, lines, *sectionName, *keyName);
  std::string result(fileBytes);

  if (location.key != nullptr) {
    const Line& line = *location.key;
    std::string newContent(line.name);
    newContent += '=';
    newContent += *encodedValue;
    result.replace(line.begin, line.contentEnd - line.begin, newContent);
    return result;
  }

  const std::string keyLine = *keyName + "=" + *encodedValue + std::string(kNewLine);
  if (location.section != nullptr) {
    const Line& after = location.lastKey != nullptr ? *location.lastKey : *location.section;
    std::string insertion;
    if (after.end == after.contentEnd) insertion += kNewLine;  // last line had no line end
    insertion += keyLine;
    result.insert(after.end, insertion);
    return result;
  }

  if (!lines.empty() && lines.back().end == lines.back().contentEnd) result += kNewLine;
  result += "[" + *sectionName + "]" + std::string(kNewLine);
  result += keyLine;
  // A new header whose bytes read as the program's section in UTF-8 would turn the whole file
  // into UTF-8, and nothing in it, this key included, would read as before.
  if (DetectEncoding(result).encoding != text.encoding) return std::nullopt;
  return result;
}

bool ReadsAsUtf8(std::string_view fileBytes) {
  return DetectEncoding(fileBytes).encoding == Encoding::kUtf8;
}

}  // namespace settings
