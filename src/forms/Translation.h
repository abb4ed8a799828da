// The program's texts in the speaker's language. Every text is written in the code in Chinese,
// the program's first language, and shown through Tr; another language is a gettext catalogue
// (po/<language>.po, turned into a .mo table compiled into the program) that maps each Chinese
// text to its translation. A text a catalogue lacks is shown in Chinese.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The language of the source texts.
inline constexpr std::string_view kSourceLanguage = "zh";

// The text to show for `chinese` in the language in use.
std::string Tr(std::string_view chinese);
// The same for a text with places to fill ("{1}", "{2}", ... in the order of `values`; a
// translation may put them in another order).
std::string Tr(std::string_view chinese, std::initializer_list<std::string_view> values);
// Marks a text for the catalogues where it is defined, when Tr is called on it elsewhere.
constexpr std::string_view TrNoop(std::string_view chinese) {
  return chinese;
}
constexpr const char* TrNoop(const char* chinese) {
  return chinese;
}

// `pattern` with "{1}".."{9}" replaced by the values (a number beyond them stays as it is).
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

// One compiled catalogue: a gettext .mo file read in place.
class MessageCatalog {
 public:
  // Nullopt for bytes that are no .mo file (the wrong magic number, tables out of bounds).
  static std::optional<MessageCatalog> Read(std::span<const unsigned char> mo);

  // The translation of `source`; nullopt when the catalogue has none (or an empty one).
  std::optional<std::string_view> Find(std::string_view source) const;
  // A field of the catalogue's header ("Language", "X-Language-Name"); empty when missing.
  std::string HeaderField(std::string_view name) const;
  // Every source text with a translation, in the catalogue's (sorted) order.
  std::vector<std::string_view> Sources() const;

 private:
  MessageCatalog() = default;
  std::string_view StringAt(std::uint32_t tableOffset, std::uint32_t index) const;

  std::span<const unsigned char> bytes_;
  bool bigEndian_ = false;
  std::uint32_t count_ = 0;
  std::uint32_t sourcesAt_ = 0;
  std::uint32_t translationsAt_ = 0;
};

// The catalogues compiled into the program: po/<language>.po as .mo bytes.
struct EmbeddedCatalog {
  std::string_view language;  // "en", "pt_BR": the .po file's name
  std::span<const unsigned char> mo;
};
std::span<const EmbeddedCatalog> EmbeddedCatalogs();

// The languages the program can show: Chinese, then each compiled catalogue.
std::vector<std::string> AvailableLanguages();
// A language's name in that language, for a list to choose from ("中文", "English").
std::string LanguageName(std::string_view language);

// The language of a run. `setting` is the user's choice in the settings ("zh", "en"; empty for
// the system's); a choice the program cannot show is ignored. `system` is what the system says:
// a locale name ("en_US.UTF-8", "zh-Hant-TW", "C") or a gettext list of them ("fr_CA:fr:en").
// Chinese locales, and names that give no language ("C", "POSIX", empty), give Chinese; a
// language with a catalogue gives that language (the region's first: "pt_BR" before "pt"); any
// other language gives English.
std::string ChooseLanguage(std::string_view setting, std::string_view system,
                           std::span<const std::string> available);

// From now on Tr shows `language` ("zh": the source texts). A language without a compiled
// catalogue shows the source texts.
void UseLanguage(std::string_view language);
std::string_view LanguageInUse();

}  // namespace forms
