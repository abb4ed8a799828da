#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/Gbk.h"
#include "settings/PrivateProfile.h"

namespace settings {
namespace {

using namespace std::string_literals;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kSection = "配置";
const std::string kTimeKey = "默认时间";
const std::string kColourKey = "颜色";

// Fixtures are written as UTF-8 and stored as code page 936, as on disk.
std::string Gbk(const std::string& utf8) {
  std::optional<std::string> gbk = Utf8ToGbk(utf8);
  EXPECT_TRUE(gbk.has_value()) << utf8;
  return gbk.value_or("");
}

std::string Repeat(const std::string& piece, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += piece;
  return result;
}

// ---------------------------------------------------------------------------------------------
// Reading

struct LookupCase {
  const char* name;
  std::string file;  // UTF-8, stored as code page 936
  std::string section;
  std::string key;
  std::string expected;
};

TEST(GetProfileStringTest, FindsValuesByTheLookupRules) {
  const std::vector<LookupCase> cases = {
      {"plain", "[配置]\r\n默认时间=25\r\n", kSection, kTimeKey, "25"},
      {"ascii case ignored", "[Settings]\r\nTime=5\r\n", "sETTINGS", "TIME", "5"},
      {"spaces around names", "[ 配置 ]\r\n  默认时间  =25\r\n", kSection, kTimeKey, "25"},
      {"spaces around requested names", "[配置]\r\n默认时间=25\r\n", " 配置 ", " 默认时间", "25"},
      {"other key of the section", "[配置]\r\n默认时间=25\r\n颜色=255\r\n", kSection, kColourKey,
       "255"},
      {"only first section of a name", "[配置]\r\n颜色=1\r\n[其他]\r\n[配置]\r\n默认时间=25\r\n",
       kSection, kTimeKey, "Null"},
      {"first of equal keys", "[配置]\r\n默认时间=1\r\nDEFAULT=3\r\n默认时间=2\r\n", kSection,
       kTimeKey, "1"},
      {"section ends at next header", "[配置]\r\n颜色=1\r\n[其他]\r\n默认时间=9\r\n", kSection,
       kTimeKey, "Null"},
      {"key of another section", "[其他]\r\n默认时间=9\r\n[配置]\r\n颜色=1\r\n", kSection, kTimeKey,
       "Null"},
      {"value after the first =", "[配置]\r\n默认时间=a=b\r\n", kSection, kTimeKey, "a=b"},
      {"; inside a value", "[配置]\r\n默认时间=5 ; note\r\n", kSection, kTimeKey, "5 ; note"},
      {"spaces and tabs trimmed", "[配置]\r\n默认时间= \t25\t \r\n", kSection, kTimeKey, "25"},
      {"inner spaces kept", "[配置]\r\n默认时间=2 5\r\n", kSection, kTimeKey, "2 5"},
      {"double quotes", "[配置]\r\n默认时间=\"25\"\r\n", kSection, kTimeKey, "25"},
      {"single quotes", "[配置]\r\n默认时间='25'\r\n", kSection, kTimeKey, "25"},
      {"quotes after trimming", "[配置]\r\n默认时间=\t\"25\" \r\n", kSection, kTimeKey, "25"},
      {"spaces inside quotes kept", "[配置]\r\n默认时间=\" 25 \"\r\n", kSection, kTimeKey, " 25 "},
      {"only one pair of quotes", "[配置]\r\n默认时间=\"\"25\"\"\r\n", kSection, kTimeKey,
       "\"25\""},
      {"unmatched quotes kept", "[配置]\r\n默认时间=\"25'\r\n", kSection, kTimeKey, "\"25'"},
      {"lone quote kept", "[配置]\r\n默认时间=\"\r\n", kSection, kTimeKey, "\""},
      {"empty quotes", "[配置]\r\n默认时间=\"\"\r\n", kSection, kTimeKey, ""},
      {"empty value is not missing", "[配置]\r\n默认时间=\r\n", kSection, kTimeKey, ""},
      {"blank value is empty", "[配置]\r\n默认时间=  \t\r\n", kSection, kTimeKey, ""},
      {"comment line", "[配置]\r\n;默认时间=25\r\n", kSection, kTimeKey, "Null"},
      {"indented comment line", "[配置]\r\n  ;默认时间=25\r\n", kSection, kTimeKey, "Null"},
      {"line without =", "[配置]\r\n默认时间\r\n", kSection, kTimeKey, "Null"},
      {"key above first section", "默认时间=25\r\n[配置]\r\n颜色=1\r\n", kSection, kTimeKey,
       "Null"},
      {"header without ]", "[配置\r\n默认时间=25\r\n", kSection, kTimeKey, "Null"},
      {"text after ] ignored", "[配置] ; main\r\n默认时间=25\r\n", kSection, kTimeKey, "25"},
      {"LF line ends", "[配置]\n默认时间=25\n颜色=3\n", kSection, kColourKey, "3"},
      {"CR line ends", "[配置]\r默认时间=25\r颜色=3\r", kSection, kTimeKey, "25"},
      {"CR line ends, next key", "[配置]\r默认时间=25\r颜色=3\r", kSection, kColourKey, "3"},
      {"mixed line ends", "[配置]\n\r\n\r默认时间=25\r颜色=3\n", kSection, kColourKey, "3"},
      {"no final line end", "[配置]\r\n默认时间=25", kSection, kTimeKey, "25"},
      {"NUL ends the value", "[配置]\r\n默认时间=25\0xx\r\n颜色=3\r\n"s, kSection, kTimeKey, "25"},
      {"lines after a NUL still read", "[配置]\r\n默认时间=25\0xx\r\n颜色=3\r\n"s, kSection,
       kColourKey, "3"},
      {"empty file", "", kSection, kTimeKey, "Null"},
      // 丄 is 81 41 and 乤 is 81 61: their trail bytes differ only by ASCII case.
      {"trail bytes not case-folded", "[配置]\r\n丄=1\r\n", kSection, "乤", "Null"},
      {"two-byte name found", "[配置]\r\n乤=1\r\n丄=2\r\n", kSection, "丄", "2"},
      {"full-width letters not folded", "[配置]\r\nＡ=1\r\n", kSection, "ａ", "Null"},
      // 乚 is 81 5D: its trail byte is the code of `]`.
      {"trail byte like ]", "[乚]\r\n默认时间=7\r\n", "乚", kTimeKey, "7"},
  };
  for (const LookupCase& c : cases) {
    EXPECT_EQ(GetProfileString(Gbk(c.file), c.section, c.key, "Null"), c.expected) << c.name;
  }
}

// A file is UTF-8 after the mark, or without it when its [配置] is found only by reading the bytes
// as UTF-8 (an editor saved it so); anything else is code page 936.
TEST(GetProfileStringTest, ReadsUtf8AfterTheMarkOrWhereOnlyUtf8HoldsTheSection) {
  const std::string utf8Body = "[配置]\r\n默认时间=二十五\r\n";
  struct Case {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"GBK without mark", Gbk(utf8Body), kSection, kTimeKey, "二十五"},
      {"UTF-8 after mark", kBom + utf8Body, kSection, kTimeKey, "二十五"},
      {"GBK after mark", kBom + Gbk(utf8Body), kSection, kTimeKey, "Null"},
      {"UTF-8 without mark", utf8Body, kSection, kTimeKey, "二十五"},
      {"UTF-8 without mark, spaced header after another section",
       "[其他]\nA=1\n[ 配置 ]\n默认时间 = 二十五\n", kSection, kTimeKey, "二十五"},
      // A file the program once wrote into as code page 936: the GBK section is the one found.
      {"UTF-8 section, then a GBK one", utf8Body + Gbk("[配置]\r\n默认时间=十\r\n"), kSection,
       kTimeKey, "十"},
      // Only the program's own section decides, and then for the whole file.
      {"UTF-8 without mark, other section only", "[其他]\r\n键=五\r\n", "其他", "键", "Null"},
      {"UTF-8 without mark, other section", utf8Body + "[其他]\r\n键=五\r\n", "其他", "键", "五"},
      {"mark only", kBom, kSection, kTimeKey, "Null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetProfileString(c.file, c.section, c.key, "Null"), c.expected) << c.name;
  }
  EXPECT_EQ(GetProfileString(kBom + "[A]\nKey=1\n", "a", "KEY", "Null"), "1");
}

TEST(GetProfileStringTest, CutsLongValuesAtCharacterBoundaries) {
  struct Case {
    const char* name;
    std::string file;
    std::size_t bufferSize;
    std::string expected;
  };
  const auto gbkFile = [](const std::string& value) { return Gbk("[配置]\r\n默认时间=" + value); };
  const auto utf8File = [](const std::string& value) {
    return kBom + "[配置]\r\n默认时间=" + value;
  };
  const std::vector<Case> cases = {
      {"200 single bytes", gbkFile(Repeat("7", 200)), 128, Repeat("7", 127)},
      {"exactly 127 bytes", gbkFile(Repeat("7", 127)), 128, Repeat("7", 127)},
      {"128 bytes", gbkFile(Repeat("7", 128)), 128, Repeat("7", 127)},
      {"100 two-byte characters", gbkFile(Repeat("中", 100)), 128, Repeat("中", 63)},
      {"odd offset fits 127", gbkFile("7" + Repeat("中", 100)), 128, "7" + Repeat("中", 63)},
      {"even offset stops at 126", gbkFile("77" + Repeat("中", 100)), 128, "77" + Repeat("中", 62)},
      {"cut after quotes removed", gbkFile("\"" + Repeat("7", 127) + "\""), 128, Repeat("7", 127)},
      {"small buffer", gbkFile("中中"), 4, "中"},
      {"buffer of one", gbkFile("25"), 1, ""},
      {"buffer of zero", gbkFile("25"), 0, ""},
      {"UTF-8 three-byte characters", utf8File(Repeat("中", 100)), 128, Repeat("中", 42)},
      {"UTF-8 offset", utf8File("7" + Repeat("中", 100)), 128, "7" + Repeat("中", 42)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetProfileString(c.file, kSection, kTimeKey, "Null", c.bufferSize), c.expected)
        << c.name;
  }
}

TEST(GetProfileStringTest, ReturnsDefaultWhenNamesHaveNoFormInTheFile) {
  const std::string file = Gbk("[配置]\r\n默认时间=25\r\n");
  EXPECT_EQ(GetProfileString(file, "😀", kTimeKey, "Null"), "Null");
  EXPECT_EQ(GetProfileString(file, kSection, "\xFF", "dflt"), "dflt");
  EXPECT_EQ(GetProfileString(kBom + "[配置]\r\n默认时间=25\r\n", kSection, "\xFF", "d"), "d");
}

TEST(GetProfileStringTest, InvalidBytesInValueBecomeReplacementCharacters) {
  EXPECT_EQ(GetProfileString(Gbk("[配置]\r\n默认时间=") + "\xFF"
                                                          "5\r\n",
                             kSection, kTimeKey, ""),
            "\uFFFD5");
  EXPECT_EQ(GetProfileString(kBom + "[配置]\r\n默认时间=\xFF"
                                    "5\r\n",
                             kSection, kTimeKey, ""),
            "\uFFFD5");
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST(WriteProfileStringTest, CreatesFileInCodePage936) {
  const std::string expected =
      "\x5B\xC5\xE4\xD6\xC3\x5D\r\n"
      "\xC4\xAC\xC8\xCF\xCA\xB1\xBC\xE4=25\r\n";
  EXPECT_EQ(WriteProfileString("", kSection, kTimeKey, "25"), expected);
}

struct WriteCase {
  const char* name;
  std::string before;  // UTF-8, stored as code page 936
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

TEST(WriteProfileStringTest, ChangesOnlyWhatItMust) {
  const std::vector<WriteCase> cases = {
      {"replace keeps every other byte",
       "; 说明\n[其他]\nA = 1\n\n[配置]\n  默认时间 = 10 ; x\n颜色=255\n\n", kSection, kTimeKey,
       "25", "; 说明\n[其他]\nA = 1\n\n[配置]\n默认时间=25\n颜色=255\n\n"},
      {"replace keeps key spelling and CR LF", "[S]\r\nTIME=1\r\nx=2", "s", "time", "2",
       "[S]\r\nTIME=2\r\nx=2"},
      {"replace keeps CR alone", "[配置]\r默认时间=1\r颜色=2\r", kSection, kTimeKey, "25",
       "[配置]\r默认时间=25\r颜色=2\r"},
      {"replace last line without line end", "[配置]\n默认时间=1", kSection, kTimeKey, "25",
       "[配置]\n默认时间=25"},
      {"replace first of equal keys", "[配置]\n默认时间=1\n默认时间=2\n", kSection, kTimeKey, "25",
       "[配置]\n默认时间=25\n默认时间=2\n"},
      {"replace with empty value", "[配置]\r\n默认时间=1\r\n", kSection, kTimeKey, "",
       "[配置]\r\n默认时间=\r\n"},
      {"new key after last key line", "[配置]\n颜色=1\n\n; c\n[其他]\nA=1\n", kSection, kTimeKey,
       "25", "[配置]\n颜色=1\n默认时间=25\r\n\n; c\n[其他]\nA=1\n"},
      {"new key in section without keys", "[配置]\n; c\n[其他]\n", kSection, kTimeKey, "25",
       "[配置]\n默认时间=25\r\n; c\n[其他]\n"},
      {"new key after last line without line end", "[配置]\n颜色=1", kSection, kTimeKey, "25",
       "[配置]\n颜色=1\r\n默认时间=25\r\n"},
      {"new key after header without line end", "[配置]", kSection, kTimeKey, "25",
       "[配置]\r\n默认时间=25\r\n"},
      {"new key into first section of the name", "[配置]\n颜色=1\n[配置]\n默认时间=1\n", kSection,
       kTimeKey, "25", "[配置]\n颜色=1\n默认时间=25\r\n[配置]\n默认时间=1\n"},
      {"new section after missing line end", "[其他]\nA=1", kSection, kTimeKey, "25",
       "[其他]\nA=1\r\n[配置]\r\n默认时间=25\r\n"},
      {"new section after LF", "[其他]\nA=1\n", kSection, kTimeKey, "25",
       "[其他]\nA=1\n[配置]\r\n默认时间=25\r\n"},
      {"new section after CR", "; c\r", kSection, kTimeKey, "25", "; c\r[配置]\r\n默认时间=25\r\n"},
      {"key above first section untouched", "默认时间=1\n", kSection, kTimeKey, "25",
       "默认时间=1\n[配置]\r\n默认时间=25\r\n"},
      {"broken header is no section", "[配置\n", kSection, kTimeKey, "25",
       "[配置\n[配置]\r\n默认时间=25\r\n"},
      {"trail byte like ] in section name", "[乚]\nA=1\n", "乚", "A", "2", "[乚]\nA=2\n"},
      {"value written as given", "", kSection, kTimeKey, "a = \"b\" ; c",
       "[配置]\r\n默认时间=a = \"b\" ; c\r\n"},
      {"names written trimmed", "", " 配置\t", "  默认时间 ", "25", "[配置]\r\n默认时间=25\r\n"},
  };
  for (const WriteCase& c : cases) {
    const std::optional<std::string> written =
        WriteProfileString(Gbk(c.before), c.section, c.key, c.value);
    ASSERT_TRUE(written.has_value()) << c.name;
    EXPECT_EQ(*written, Gbk(c.after)) << c.name;
  }
}

TEST(WriteProfileStringTest, WhatIsWrittenReadsBack) {
  std::string file = Gbk("; c\n[其他]\nA=1\n[配置]\n颜色=1");
  const std::vector<std::pair<std::string, std::string>> writes = {
      {kTimeKey, "25"}, {kColourKey, "-16777216"}, {kTimeKey, "三十"}, {"New", ""}};
  for (const auto& [key, value] : writes) {
    const std::optional<std::string> written = WriteProfileString(file, kSection, key, value);
    ASSERT_TRUE(written.has_value()) << key;
    file = *written;
    EXPECT_EQ(GetProfileString(file, kSection, key, "Null"), value) << key;
  }
  EXPECT_EQ(GetProfileString(file, kSection, kTimeKey, "Null"), "三十");
  EXPECT_EQ(GetProfileString(file, kSection, kColourKey, "Null"), "-16777216");
  EXPECT_EQ(GetProfileString(file, "其他", "A", "Null"), "1");
}

// A UTF-8 file, with or without its mark, is written in UTF-8 and keeps its single section.
TEST(WriteProfileStringTest, Utf8FileStaysUtf8) {
  struct Case {
    const char* name;
    std::string before;
    std::string value;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"replace", kBom + "[配置]\r\n默认时间=10\r\n", "二十", kBom + "[配置]\r\n默认时间=二十\r\n"},
      {"mark only", kBom, "25", kBom + "[配置]\r\n默认时间=25\r\n"},
      {"characters outside code page 936", kBom + "[配置]\n", "😀", kBom + "[配置]\n默认时间=😀\r\n"},
      {"foreign bytes elsewhere kept", kBom + "[其他]\r\nA=\xFF\xFE\r\n[配置]\r\n默认时间=1\r\n",
       "2", kBom + "[其他]\r\nA=\xFF\xFE\r\n[配置]\r\n默认时间=2\r\n"},
      {"replace without mark", "[配置]\r\n默认时间=10\r\n颜色=255\r\n", "二十",
       "[配置]\r\n默认时间=二十\r\n颜色=255\r\n"},
      {"new key without mark", "; 我的设置\n[配置]\n颜色=255", "25",
       "; 我的设置\n[配置]\n颜色=255\r\n默认时间=25\r\n"},
      {"characters outside code page 936 without mark", "[配置]\n", "😀", "[配置]\n默认时间=😀\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteProfileString(c.before, kSection, kTimeKey, c.value), c.after) << c.name;
  }
}

TEST(WriteProfileStringTest, RefusesTextThatWouldNotReadBack) {
  struct Case {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::string value;
  };
  const std::string gbkFile = Gbk("[配置]\r\n默认时间=1\r\n");
  const std::vector<Case> cases = {
      {"value outside code page 936", gbkFile, kSection, kTimeKey, "😀"},
      {"section outside code page 936", gbkFile, "😀", kTimeKey, "1"},
      {"key outside code page 936", "", kSection, "😀", "1"},
      {"invalid UTF-8 value", gbkFile, kSection, kTimeKey, "\xFF"},
      {"invalid UTF-8 value after mark", kBom, kSection, kTimeKey, "\xFF"},
      {"LF in value", gbkFile, kSection, kTimeKey, "1\n[x]"},
      {"CR in value", gbkFile, kSection, kTimeKey, "1\r2"},
      {"NUL in value", gbkFile, kSection, kTimeKey,
       "1\0"
       "2"s},
      {"LF in key", gbkFile, kSection, "a\nb", "1"},
      {"= in key", gbkFile, kSection, "a=b", "1"},
      {"key starting with ;", gbkFile, kSection, ";a", "1"},
      {"key starting with [", gbkFile, kSection, "[a", "1"},
      {"] in section", gbkFile, "a]b", kTimeKey, "1"},
      {"empty key", gbkFile, kSection, " ", "1"},
      {"empty section", gbkFile, "", kTimeKey, "1"},
      // Its code page 936 bytes are 配置 in UTF-8: the file would turn UTF-8 and read otherwise.
      {"header that would make the file UTF-8", Gbk("[其他]\r\nA=1\r\n"), "閰嶇疆", kTimeKey, "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteProfileString(c.file, c.section, c.key, c.value), std::nullopt) << c.name;
  }
}

}  // namespace
}  // namespace settings
