// The program in the speaker's language: which language a run speaks, the compiled catalogues,
// and every window, menu and message in Chinese and in English on the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TrayFixture.h"
#include "forms/Choices.h"
#include "forms/Frame.h"
#include "forms/Translation.h"
#include "popup/ReminderPopup.h"
#include "skinbutton/SkinButton.h"
#include "tray/OptionsWindow.h"

namespace {

TEST(ChooseLanguageTest, FollowsTheSettingThenTheSystem) {
  const std::vector<std::string> zhEn{"zh", "en"};
  const std::vector<std::string> more{"zh", "en", "fr", "pt_BR"};
  const struct {
    const char* setting;
    const char* system;
    const std::vector<std::string>& available;
    const char* expected;
  } cases[] = {
      // Nothing said, or no language named: Chinese.
      {"", "", zhEn, "zh"},
      {"", "C", zhEn, "zh"},
      {"", "C.UTF-8", zhEn, "zh"},
      {"", "POSIX", zhEn, "zh"},
      // Chinese of any script or region, as POSIX and as Windows names it.
      {"", "zh_CN.UTF-8", zhEn, "zh"},
      {"", "zh_TW.Big5", zhEn, "zh"},
      {"", "zh-Hant-TW", zhEn, "zh"},
      {"", "zh", zhEn, "zh"},
      // English, and any language without a catalogue, speak English.
      {"", "en_US.UTF-8", zhEn, "en"},
      {"", "en-GB", zhEn, "en"},
      {"", "de_DE.UTF-8@euro", zhEn, "en"},
      {"", "ja-JP", zhEn, "en"},
      // A language with a catalogue speaks it; the region's catalogue before the language's.
      {"", "fr_CA.UTF-8", more, "fr"},
      {"", "pt_BR.UTF-8", more, "pt_BR"},
      {"", "pt_PT.UTF-8", more, "en"},
      // gettext's list: the first language the program can show.
      {"", "de:fr:en", more, "fr"},
      {"", "de:zh_CN", zhEn, "zh"},
      {"", "de:ja", zhEn, "en"},
      // The setting wins where the program has its language; otherwise the system decides.
      {"zh", "en_US.UTF-8", zhEn, "zh"},
      {"en", "zh_CN.UTF-8", zhEn, "en"},
      {"en", "", zhEn, "en"},
      {"fr", "zh_CN.UTF-8", zhEn, "zh"},
      {"klingon", "en_US", zhEn, "en"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(forms::ChooseLanguage(c.setting, c.system, c.available), c.expected)
        << "setting \"" << c.setting << "\", system \"" << c.system << "\"";
  }
}

TEST(FillInTest, PutsEachValueInItsPlaceInAnyOrder) {
  EXPECT_EQ(forms::FillIn("{1} of {2}", {"one", "two"}), "one of two");
  EXPECT_EQ(forms::FillIn("{2}, then {1}", {"one", "two"}), "two, then one");
  EXPECT_EQ(forms::FillIn("{1}{1}", {"a"}), "aa");
  // What is no place stays as written: a number with no value, {0}, an unclosed brace.
  EXPECT_EQ(forms::FillIn("{3} {0} {1", {"a"}), "{3} {0} {1");
  EXPECT_EQ(forms::FillIn("50%", {}), "50%");
}

std::span<const unsigned char> EnglishBytes() {
  for (const forms::EmbeddedCatalog& catalogue : forms::EmbeddedCatalogs()) {
    if (catalogue.language == "en") return catalogue.mo;
  }
  return {};
}

TEST(MessageCatalogTest, ReadsTheCompiledEnglishCatalogue) {
  const std::optional<forms::MessageCatalog> english = forms::MessageCatalog::Read(EnglishBytes());
  ASSERT_TRUE(english.has_value());
  EXPECT_EQ(english->Find("确定"), "OK");
  EXPECT_EQ(english->Find("结束于 {1}"), "Ends at {1}");
  EXPECT_EQ(english->Find("没有这句话"), std::nullopt);
  EXPECT_EQ(english->Find(""), std::nullopt);  // the header is no text of the program
  EXPECT_EQ(english->HeaderField("Language"), "en");
  EXPECT_EQ(english->HeaderField("X-Language-Name"), "English");
  EXPECT_EQ(english->HeaderField("Nothing"), "");
  // Every source text can be found again: the binary search agrees with msgfmt's order.
  for (const std::string_view source : english->Sources()) {
    EXPECT_TRUE(english->Find(source).has_value()) << source;
  }
  EXPECT_EQ(forms::LanguageName("en"), "English");
  EXPECT_EQ(forms::LanguageName("zh"), "中文");
}

TEST(MessageCatalogTest, RefusesBytesThatAreNoCatalogue) {
  const std::span<const unsigned char> english = EnglishBytes();
  ASSERT_GT(english.size(), 28u);
  EXPECT_FALSE(forms::MessageCatalog::Read({}).has_value());
  const std::vector<unsigned char> notMo(english.size(), 0);
  EXPECT_FALSE(forms::MessageCatalog::Read(notMo).has_value());
  // Cut anywhere, the tables or the strings they point at run past the end.
  for (const std::size_t length :
       {std::size_t{20}, std::size_t{28}, english.size() / 2, english.size() - 1}) {
    EXPECT_FALSE(forms::MessageCatalog::Read(english.first(length)).has_value()) << length;
  }
  // A table that points outside the file.
  std::vector<unsigned char> bad(english.begin(), english.end());
  bad[16] = bad[17] = bad[18] = bad[19] = 0xff;
  EXPECT_FALSE(forms::MessageCatalog::Read(bad).has_value());
}

bool HasChinese(const std::string& text) {
  // The CJK ideographs and punctuation used here all begin with the UTF-8 lead bytes E3..E9 or
  // are full-width forms (EF BC..BD).
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0xe3 && byte <= 0xe9) return true;
    if (byte == 0xef && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xfe) == 0xbc) {
      return true;
    }
  }
  return false;
}

// True when `text` is `pattern` with each "{N}" standing for any text.
bool Matches(std::string_view pattern, std::string_view text) {
  const std::size_t place = pattern.find('{');
  if (place == std::string_view::npos || place + 2 >= pattern.size() || pattern[place + 2] != '}') {
    return pattern == text;
  }
  if (text.substr(0, place) != pattern.substr(0, place)) return false;
  const std::string_view rest = pattern.substr(place + 3);
  for (std::size_t end = place; end <= text.size(); ++end) {
    if (Matches(rest, text.substr(end))) return true;
  }
  return false;
}

// Every text the program shows in `language` comes from the catalogue: a Chinese text is one of
// the source texts (with its places filled), an English one a translation; and English shows no
// Chinese at all.
class ShownTextTest : public TrayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void Shown(const std::string& where, const std::string& text) {
    for (std::size_t start = 0; start <= text.size();) {
      // Texts of several lines are checked line by line: a text box joins them.
      const std::size_t end = std::min(text.find("\r\n", start), text.size());
      const std::string line = text.substr(start, end - start);
      shown_.push_back(where + ": " + line);
      if (!line.empty()) Check(where, line);
      start = end + 2;
    }
  }
  void Check(const std::string& where, const std::string& line) {
    const std::optional<forms::MessageCatalog> english =
        forms::MessageCatalog::Read(EnglishBytes());
    ASSERT_TRUE(english.has_value());
    const bool inEnglish = std::string_view(GetParam()) == "en";
    bool known = false;
    for (const std::string_view source : english->Sources()) {
      const std::string text(inEnglish ? *english->Find(source) : source);
      // A catalogue text may itself hold several lines.
      for (std::size_t start = 0; start <= text.size() && !known;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        known = Matches(text.substr(start, end - start), line);
        start = end + 1;
      }
      if (known) break;
    }
    // Each language is offered by its own name.
    const std::vector<std::string> languages = forms::AvailableLanguages();
    if (std::any_of(languages.begin(), languages.end(), [&](const std::string& language) {
          return forms::LanguageName(language) == line;
        })) {
      return;
    }
    if (inEnglish) {
      EXPECT_FALSE(HasChinese(line)) << where << " shows Chinese in English: " << line;
    } else {
      EXPECT_TRUE(known || !HasChinese(line)) << where << " shows a text of no catalogue: " << line;
    }
  }
  void ShownForm(const std::string& where, const forms::Form& form) {
    Shown(where + " caption", form.Caption());
    for (const forms::Control* control : form.Controls()) {
      const std::string name = where + "." + control->Name();
      if (const auto* label = dynamic_cast<const forms::Label*>(control)) {
        Shown(name, label->Caption());
      } else if (const auto* box = dynamic_cast<const forms::TextBox*>(control)) {
        Shown(name, box->Text());
      } else if (const auto* button = dynamic_cast<const forms::CommandButton*>(control)) {
        Shown(name, button->Caption());
      } else if (const auto* check = dynamic_cast<const forms::CheckBox*>(control)) {
        Shown(name, check->Caption());
      } else if (const auto* list = dynamic_cast<const forms::ComboBox*>(control)) {
        for (const std::string& item : list->Items()) Shown(name, item);
      } else if (const auto* frame = dynamic_cast<const forms::Frame*>(control)) {
        Shown(name, frame->Caption());
      } else if (const auto* skin = dynamic_cast<const skinbutton::SkinButton*>(control)) {
        Shown(name, skin->Caption());
      }
    }
  }

  std::vector<std::string> shown_;
};

TEST_P(ShownTextTest, EveryTextComesFromTheCatalogue) {
  sim_.SetSystemLanguage(std::string(GetParam()) == "en" ? "en_US.UTF-8" : "zh_CN.UTF-8");
  StartProgram();
  EXPECT_EQ(forms::LanguageInUse(), GetParam());
  EXPECT_EQ(sim_.DesktopLanguage(), GetParam());

  // The setup window, a refused length, and the About window.
  ShownForm("setup", program_->Setup());
  program_->Setup().lengthEntry.SetText("abc");
  sim_.Click(program_->Setup().countdownButton);
  program_->Tray().About().Present(forms::ShowMode::Modeless);
  ShownForm("about", program_->Tray().About());
  // A countdown with the tray menu; the options dialog with a refused number.
  StartCountdown("1");
  ShownForm("digits", program_->Timers().Countdown());
  Choose("");
  Choose("optionsItem");
  tray::OptionsWindow& options = program_->Tray().Options();
  ShownForm("options", options);
  options.digitSizeEntry.SetText("0");
  options.okButton.Click();
  options.cancelButton.Click();
  // The stop question, answered no; time-up and its reminder.
  sim_.QueueAnswer(forms::MessageBoxAnswer::No);
  Choose("stopItem");
  sim_.AdvanceBy(61 * 1000);
  ASSERT_NE(program_->Reminder().PopupIfLoaded(), nullptr);
  ShownForm("reminder", *program_->Reminder().PopupIfLoaded());

  for (const sim::MenuPopupCall& popup : sim_.MenuPopups()) {
    for (const std::string& caption : popup.captions) Shown("menu", caption);
  }
  for (const sim::MessageBoxCall& box : sim_.MessageBoxes()) {
    Shown("message box", box.text);
    Shown("message box title", box.title);
  }
  for (const sim::BalloonCall& balloon : sim_.Balloons()) {
    Shown("balloon", balloon.title);
    Shown("balloon", balloon.text);
  }
  ASSERT_TRUE(sim_.TrayIcon().has_value());
  Shown("tray tooltip", sim_.TrayIcon()->tip);
  // The walk saw what it was meant to see.
  EXPECT_GE(sim_.MessageBoxes().size(), 3u);
  EXPECT_FALSE(sim_.MenuPopups().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, ShownTextTest, ::testing::Values("zh", "en"));

TEST_F(TrayTest, ChineseTextsStayAsTheyWereWhateverTheCatalogues) {
  sim_.SetSystemLanguage("");
  StartProgram();
  EXPECT_EQ(program_->Setup().prompt.Caption(), "请输入演讲时间:");
  EXPECT_EQ(program_->Setup().countdownButton.Caption(), "倒计时");
  EXPECT_EQ(sim_.DesktopLanguage(), "zh");
}

TEST_F(TrayTest, TheStoredLanguageWinsAndTheOptionsDialogStoresTheChoice) {
  WriteSettings("[配置]\n语言=en\n");
  sim_.SetSystemLanguage("zh_CN.UTF-8");
  StartProgram();
  EXPECT_EQ(program_->Setup().prompt.Caption(), "Talk length:");
  Choose("optionsItem");
  tray::OptionsWindow& options = program_->Tray().Options();
  // The system's, then each language by its own name; the stored one chosen.
  EXPECT_EQ(options.languageList.Items(),
            (std::vector<std::string>{"The system's", "中文", "English"}));
  EXPECT_EQ(options.languageList.ListIndex(), 2);
  options.languageList.SetListIndex(0);
  options.okButton.Click();
  const std::string stored = SettingsBytes();
  EXPECT_NE(stored.find(settings::Utf8ToGbk("语言=").value()), std::string::npos) << stored;
  EXPECT_EQ(stored.find(settings::Utf8ToGbk("语言=en").value()), std::string::npos) << stored;
}

}  // namespace
