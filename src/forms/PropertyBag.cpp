#include "forms/PropertyBag.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace forms {
namespace {

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<double> NumberOf(const PropertyValue::Storage& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? -1.0 : 0.0;
  if (const auto* i = std::get_if<std::int16_t>(&value)) return *i;
  if (const auto* l = std::get_if<std::int32_t>(&value)) return *l;
  if (const double* d = std::get_if<double>(&value)) return *d;
  return std::nullopt;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<double> ParseDecimal(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

bool SamePictures(const PictureRef& a, const PictureRef& b) {
  if (!a || !b) return !a && !b;
  return a == b || *a == *b;
}

// --- Writing the text form -----------------------------------------------------------------------

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  out += '"';
}

// The shortest text that reads back as the same double. A whole number gets ".0", since the
// reader takes a number without a point or exponent for a Long ("-0" would even come back as 0).
std::string NumberText(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "0.0";
  std::string text(buffer, end);
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

const char* BooleanText(bool value) {
  return value ? "True" : "False";
}

constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;

// A font's character set is stored as the desktop's number for it: 134 for simplified Chinese
// (GB2312), 0 for Western. Any other number reads as Western.
constexpr std::int32_t kChineseSimplifiedNumber = 134;
constexpr std::int32_t kWesternNumber = 0;

std::int32_t CharacterSetNumber(CharacterSet set) {
  return set == CharacterSet::ChineseSimplified ? kChineseSimplifiedNumber : kWesternNumber;
}

CharacterSet CharacterSetOfNumber(std::int32_t number) {
  return number == kChineseSimplifiedNumber ? CharacterSet::ChineseSimplified
                                            : CharacterSet::Western;
}

void AppendValue(std::string& out, const PropertyValue::Storage& value) {
  struct Writer {
    std::string& out;
    void operator()(std::monostate) { out += "Nothing"; }
    void operator()(bool b) { out += BooleanText(b); }
    void operator()(std::int16_t i) { out += std::to_string(i); }
    void operator()(std::int32_t l) { out += std::to_string(l); }
    void operator()(double d) { out += NumberText(d); }
    void operator()(const std::string& s) { AppendQuoted(out, s); }
    void operator()(const Font& f) {
      out += "Font { Name = ";
      AppendQuoted(out, f.name);
      out += ", Size = " + NumberText(f.size);
      out += ", Weight = " + std::to_string(f.bold ? kBoldWeight : kNormalWeight);
      out += ", Charset = " + std::to_string(CharacterSetNumber(f.charset));
      out += std::string(", Italic = ") + BooleanText(f.italic);
      out += std::string(", Underline = ") + BooleanText(f.underline) + " }";
    }
    void operator()(const PictureRef& p) {
      if (!p) {
        out += "Nothing";
        return;
      }
      out += "Picture { Width = " + std::to_string(p->Width());
      out += ", Height = " + std::to_string(p->Height()) + ", Pixels = \"";
      static constexpr char kHex[] = "0123456789ABCDEF";
      for (int y = 0; y < p->Height(); ++y) {
        for (int x = 0; x < p->Width(); ++x) {
          const std::uint32_t pixel = p->IsOpaque(x, y) ? (0xFF000000u | p->At(x, y)) : 0u;
          for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(pixel >> shift) & 0xF];
        }
      }
      out += "\" }";
    }
  };
  std::visit(Writer{out}, value);
}

// --- Reading the text form -----------------------------------------------------------------------

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipSpace();
    return pos_ == text_.size();
  }

  bool Take(char c) {
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  std::optional<std::string_view> Name() {
    SkipSpace();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_], pos_ == start)) ++pos_;
    if (pos_ == start) return std::nullopt;
    return text_.substr(start, pos_ - start);
  }

  std::optional<PropertyValue> Value() {
    SkipSpace();
    if (pos_ == text_.size()) return std::nullopt;
    const char c = text_[pos_];
    if (c == '"') {
      auto text = Quoted();
      if (!text) return std::nullopt;
      return PropertyValue(std::move(*text));
    }
    if (c == '&') return Hex();
    if (c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) return Number();
    auto name = Name();
    if (!name) return std::nullopt;
    if (SameKey(*name, "True")) return PropertyValue(true);
    if (SameKey(*name, "False")) return PropertyValue(false);
    if (SameKey(*name, "Nothing")) return PropertyValue(PictureRef{});
    if (SameKey(*name, "Font")) return FontValue();
    if (SameKey(*name, "Picture")) return PictureValue();
    return std::nullopt;
  }

 private:
  static bool IsNameChar(char c, bool first) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return true;
    return !first && c >= '0' && c <= '9';
  }

  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  std::optional<std::string> Quoted() {
    ++pos_;  // opening quote
    std::string out;
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return out;
      if (c == '\\') {
        if (pos_ == text_.size()) return std::nullopt;
        switch (text_[pos_++]) {
          case '"':
            c = '"';
            break;
          case '\\':
            c = '\\';
            break;
          case 'n':
            c = '\n';
            break;
          case 'r':
            c = '\r';
            break;
          case 't':
            c = '\t';
            break;
          default:
            return std::nullopt;
        }
      }
      out += c;
    }
    return std::nullopt;
  }

  std::optional<PropertyValue> Hex() {
    ++pos_;  // '&'
    if (pos_ == text_.size() || (text_[pos_] != 'H' && text_[pos_] != 'h')) return std::nullopt;
    ++pos_;
    const std::size_t start = pos_;
    std::uint64_t value = 0;
    while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
      const char c = text_[pos_++];
      const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    if (pos_ == start) return std::nullopt;
    if (pos_ < text_.size() && text_[pos_] == '&') ++pos_;
    return PropertyValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
  }

  std::optional<PropertyValue> Number() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '}' && text_[pos_] != ' ' &&
           text_[pos_] != '\t' && text_[pos_] != '\r') {
      ++pos_;
    }
    const std::string_view token = text_.substr(start, pos_ - start);
    const auto number = ParseDecimal(token);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    const bool whole = token.find_first_of(".eE") == std::string_view::npos;
    if (whole && *number >= std::numeric_limits<std::int32_t>::min() &&
        *number <= std::numeric_limits<std::int32_t>::max()) {
      return PropertyValue(static_cast<std::int32_t>(*number));
    }
    return PropertyValue(*number);
  }

  // "{ Name = value, ... }" after an object's kind.
  template <class Field>
  bool Fields(Field&& field) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      auto name = Name();
      if (!name || !Take('=')) return false;
      auto value = Value();
      if (!value || !field(*name, *value)) return false;
    } while (Take(','));
    return Take('}');
  }

  std::optional<PropertyValue> FontValue() {
    Font font;
    const bool ok = Fields([&](std::string_view name, const PropertyValue& value) {
      if (SameKey(name, "Name")) {
        auto text = value.ToText();
        if (text) font.name = *text;
        return text.has_value();
      }
      if (SameKey(name, "Size")) {
        auto size = std::get_if<double>(&value.Get());
        auto whole = value.ToLong();
        if (size) font.size = *size;
        if (!size && whole) font.size = *whole;
        return size != nullptr || whole.has_value();
      }
      auto number = value.ToLong();
      if (!number) return false;
      if (SameKey(name, "Weight")) {
        font.bold = *number > 550;
      } else if (SameKey(name, "Charset")) {
        font.charset = CharacterSetOfNumber(*number);
      } else if (SameKey(name, "Italic")) {
        font.italic = *number != 0;
      } else if (SameKey(name, "Underline")) {
        font.underline = *number != 0;
      } else {
        return false;
      }
      return true;
    });
    if (!ok) return std::nullopt;
    return PropertyValue(std::move(font));
  }

  std::optional<PropertyValue> PictureValue() {
    int width = 0;
    int height = 0;
    std::string pixels;
    const bool ok = Fields([&](std::string_view name, const PropertyValue& value) {
      if (SameKey(name, "Pixels")) {
        auto text = value.ToText();
        if (text) pixels = *text;
        return text.has_value();
      }
      auto number = value.ToLong();
      if (!number || *number < 0 || *number > 0x4000) return false;
      if (SameKey(name, "Width")) {
        width = *number;
      } else if (SameKey(name, "Height")) {
        height = *number;
      } else {
        return false;
      }
      return true;
    });
    if (!ok || pixels.size() != static_cast<std::size_t>(width) * height * 8) return std::nullopt;
    auto bitmap = std::make_shared<Bitmap>(width, height);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x, at += 8) {
        std::uint32_t pixel = 0;
        auto [end, error] = std::from_chars(pixels.data() + at, pixels.data() + at + 8, pixel, 16);
        if (error != std::errc() || end != pixels.data() + at + 8) return std::nullopt;
        if ((pixel >> 24) == 0) {
          bitmap->SetTransparent(x, y);
        } else {
          bitmap->Set(x, y, pixel & 0x00FFFFFFu);
        }
      }
    }
    return PropertyValue(PictureRef(std::move(bitmap)));
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::int32_t> PropertyValue::ToLong() const {
  std::optional<double> number = NumberOf(value_);
  if (const auto* text = std::get_if<std::string>(&value_)) number = ParseDecimal(*text);
  if (!number) return std::nullopt;
  const double rounded = std::nearbyint(*number);  // half to even
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(rounded);
}

std::optional<bool> PropertyValue::ToBoolean() const {
  if (const auto* text = std::get_if<std::string>(&value_)) {
    if (SameKey(Trim(*text), "True")) return true;
    if (SameKey(Trim(*text), "False")) return false;
    const auto number = ParseDecimal(*text);
    if (!number) return std::nullopt;
    return *number != 0;
  }
  const auto number = NumberOf(value_);
  if (!number) return std::nullopt;
  return *number != 0;
}

std::optional<std::string> PropertyValue::ToText() const {
  if (const auto* text = std::get_if<std::string>(&value_)) return *text;
  if (const bool* b = std::get_if<bool>(&value_)) return std::string(BooleanText(*b));
  if (NumberOf(value_)) {
    std::string out;
    AppendValue(out, value_);
    return out;
  }
  return std::nullopt;
}

std::optional<Font> PropertyValue::ToFont() const {
  if (const Font* font = std::get_if<Font>(&value_)) return *font;
  return std::nullopt;
}

std::optional<PictureRef> PropertyValue::ToPicture() const {
  if (const PictureRef* picture = std::get_if<PictureRef>(&value_)) return *picture;
  return std::nullopt;
}

bool PropertyValue::SameAs(const PropertyValue& other) const {
  const auto a = NumberOf(value_);
  const auto b = NumberOf(other.value_);
  if (a || b) return a && b && *a == *b;
  if (value_.index() != other.value_.index()) return false;
  if (const auto* text = std::get_if<std::string>(&value_)) {
    return *text == std::get<std::string>(other.value_);
  }
  if (const Font* font = std::get_if<Font>(&value_)) return *font == std::get<Font>(other.value_);
  if (const auto* picture = std::get_if<PictureRef>(&value_)) {
    return SamePictures(*picture, std::get<PictureRef>(other.value_));
  }
  return false;  // no value
}

const PropertyBag::Entry* PropertyBag::Find(std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (SameKey(entry.key, key)) return &entry;
  }
  return nullptr;
}

void PropertyBag::WriteProperty(std::string_view key, PropertyValue value) {
  for (Entry& entry : entries_) {
    if (SameKey(entry.key, key)) {
      entry.value = std::move(value);
      return;
    }
  }
  entries_.push_back(Entry{std::string(key), std::move(value)});
}

void PropertyBag::WriteProperty(std::string_view key, PropertyValue value,
                                const PropertyValue& defaultValue) {
  if (!value.SameAs(defaultValue)) {
    WriteProperty(key, std::move(value));
    return;
  }
  std::erase_if(entries_, [&](const Entry& entry) { return SameKey(entry.key, key); });
}

PropertyValue PropertyBag::ReadProperty(std::string_view key, PropertyValue defaultValue) const {
  const Entry* found = Find(key);
  return found != nullptr ? found->value : std::move(defaultValue);
}

bool PropertyBag::Contains(std::string_view key) const {
  return Find(key) != nullptr;
}

std::string PropertyBag::ToText() const {
  std::string out;
  for (const Entry& entry : entries_) {
    out += entry.key;
    out += " = ";
    AppendValue(out, entry.value.Get());
    out += '\n';
  }
  return out;
}

std::optional<PropertyBag> PropertyBag::FromText(std::string_view text) {
  PropertyBag bag;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '\'') continue;
    Reader reader(line);
    auto key = reader.Name();
    if (!key || !reader.Take('=')) return std::nullopt;
    auto value = reader.Value();
    if (!value || !reader.AtEnd()) return std::nullopt;
    bag.WriteProperty(*key, std::move(*value));
  }
  return bag;
}

}  // namespace forms
