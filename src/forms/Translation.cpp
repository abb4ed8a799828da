#include "forms/Translation.h"

#include <algorithm>

#include "forms/AsciiText.h"

namespace forms {
namespace {

constexpr std::uint32_t kMoMagic = 0x950412de;

std::uint32_t Word(std::span<const unsigned char> bytes, std::size_t at, bool bigEndian) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(bytes[at + i]); };
  return bigEndian ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3))
                   : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
}

// "en_US.UTF-8" -> "en_us", "zh-Hant-TW" -> "zh_hant_tw", "de_DE@euro" -> "de_de".
std::string LocaleTag(std::string_view locale) {
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  std::string tag = AsciiLowered(locale);
  std::replace(tag.begin(), tag.end(), '-', '_');
  return tag;
}

// The catalogue for a locale's tag, region first: "pt_br" -> "pt_BR", else "pt".
std::optional<std::string> CatalogueFor(const std::string& tag,
                                        std::span<const std::string> available) {
  const std::string language = tag.substr(0, tag.find('_'));
  for (const std::string& wanted : {tag, language}) {
    for (const std::string& name : available) {
      if (AsciiLowered(name) == wanted) return name;
    }
  }
  return std::nullopt;
}

// The catalogue in use; none while the program shows its source texts.
std::optional<MessageCatalog> gCatalogue;
std::string gLanguage(kSourceLanguage);

}  // namespace

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (index < values.size()) {
        text += values.begin()[index];
        i += 2;
        continue;
      }
    }
    text += pattern[i];
  }
  return text;
}

std::string Tr(std::string_view chinese) {
  if (gCatalogue) {
    if (const std::optional<std::string_view> found = gCatalogue->Find(chinese)) {
      return std::string(*found);
    }
  }
  return std::string(chinese);
}

std::string Tr(std::string_view chinese, std::initializer_list<std::string_view> values) {
  return FillIn(Tr(chinese), values);
}

std::optional<MessageCatalog> MessageCatalog::Read(std::span<const unsigned char> mo) {
  if (mo.size() < 20) return std::nullopt;
  MessageCatalog catalogue;
  catalogue.bytes_ = mo;
  if (Word(mo, 0, false) == kMoMagic) {
    catalogue.bigEndian_ = false;
  } else if (Word(mo, 0, true) == kMoMagic) {
    catalogue.bigEndian_ = true;
  } else {
    return std::nullopt;
  }
  catalogue.count_ = Word(mo, 8, catalogue.bigEndian_);
  catalogue.sourcesAt_ = Word(mo, 12, catalogue.bigEndian_);
  catalogue.translationsAt_ = Word(mo, 16, catalogue.bigEndian_);
  // Every entry of both tables, and every string they point at, lies inside the file.
  const std::uint64_t tableBytes = std::uint64_t{catalogue.count_} * 8;
  for (const std::uint32_t table : {catalogue.sourcesAt_, catalogue.translationsAt_}) {
    if (table + tableBytes > mo.size()) return std::nullopt;
    for (std::uint32_t i = 0; i < catalogue.count_; ++i) {
      const std::uint64_t length = Word(mo, table + std::size_t{i} * 8, catalogue.bigEndian_);
      const std::uint64_t at = Word(mo, table + std::size_t{i} * 8 + 4, catalogue.bigEndian_);
      if (at + length >= mo.size()) return std::nullopt;  // and its closing zero
    }
  }
  return catalogue;
}

std::string_view MessageCatalog::StringAt(std::uint32_t tableOffset, std::uint32_t index) const {
  const std::size_t entry = tableOffset + std::size_t{index} * 8;
  const std::uint32_t length = Word(bytes_, entry, bigEndian_);
  const std::uint32_t at = Word(bytes_, entry + 4, bigEndian_);
  return {reinterpret_cast<const char*>(bytes_.data()) + at, length};
}

std::optional<std::string_view> MessageCatalog::Find(std::string_view source) const {
  // msgfmt sorts the source texts byte by byte.
  std::uint32_t low = 0;
  std::uint32_t high = count_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    const std::string_view candidate = StringAt(sourcesAt_, middle);
    if (candidate < source) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == count_ || StringAt(sourcesAt_, low) != source || source.empty()) return std::nullopt;
  const std::string_view translation = StringAt(translationsAt_, low);
  if (translation.empty()) return std::nullopt;
  return translation;
}

std::string MessageCatalog::HeaderField(std::string_view name) const {
  if (count_ == 0 || !StringAt(sourcesAt_, 0).empty()) return {};
  std::string_view header = StringAt(translationsAt_, 0);
  while (!header.empty()) {
    const std::size_t end = std::min(header.find('\n'), header.size());
    const std::string_view line = header.substr(0, end);
    header.remove_prefix(std::min(end + 1, header.size()));
    if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':') {
      std::string_view value = line.substr(name.size() + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      return std::string(value);
    }
  }
  return {};
}

std::vector<std::string_view> MessageCatalog::Sources() const {
  std::vector<std::string_view> sources;
  for (std::uint32_t i = 0; i < count_; ++i) {
    const std::string_view source = StringAt(sourcesAt_, i);
    if (!source.empty()) sources.push_back(source);
  }
  return sources;
}

std::vector<std::string> AvailableLanguages() {
  std::vector<std::string> languages{std::string(kSourceLanguage)};
  for (const EmbeddedCatalog& catalogue : EmbeddedCatalogs()) {
    languages.emplace_back(catalogue.language);
  }
  return languages;
}

std::string LanguageName(std::string_view language) {
  if (language == kSourceLanguage) return "中文";
  for (const EmbeddedCatalog& embedded : EmbeddedCatalogs()) {
    if (embedded.language != language) continue;
    const std::optional<MessageCatalog> catalogue = MessageCatalog::Read(embedded.mo);
    const std::string name = catalogue ? catalogue->HeaderField("X-Language-Name") : "";
    if (!name.empty()) return name;
  }
  return std::string(language);
}

std::string ChooseLanguage(std::string_view setting, std::string_view system,
                           std::span<const std::string> available) {
  const auto shown = [&](std::string_view language) {
    return std::find(available.begin(), available.end(), language) != available.end();
  };
  if (!setting.empty() && shown(setting)) return std::string(setting);
  bool namesALanguage = false;
  while (!system.empty()) {
    const std::size_t end = std::min(system.find(':'), system.size());
    const std::string tag = LocaleTag(system.substr(0, end));
    system.remove_prefix(std::min(end + 1, system.size()));
    if (tag.empty() || tag == "c" || tag == "posix") continue;
    if (tag == "zh" || tag.starts_with("zh_")) return std::string(kSourceLanguage);
    if (const std::optional<std::string> catalogue = CatalogueFor(tag, available)) {
      return *catalogue;
    }
    namesALanguage = true;
  }
  if (namesALanguage && shown("en")) return "en";
  return std::string(kSourceLanguage);
}

void UseLanguage(std::string_view language) {
  gCatalogue.reset();
  gLanguage = kSourceLanguage;
  for (const EmbeddedCatalog& embedded : EmbeddedCatalogs()) {
    if (embedded.language != language) continue;
    gCatalogue = MessageCatalog::Read(embedded.mo);
    if (gCatalogue) gLanguage = language;
  }
}

std::string_view LanguageInUse() {
  return gLanguage;
}

}  // namespace forms
