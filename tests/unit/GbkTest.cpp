// Code page 936 conversion, as Windows does it, and its character lengths.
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

TEST(GbkTest, ConvertsBothWaysLikeWindowsCodePage936) {
  struct Case {
    std::string utf8;
    std::string gbk;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"abc=1\r\n", "abc=1\r\n"},
      {"[配置]", "\x5B\xC5\xE4\xD6\xC3\x5D"},
      {"默认时间", "\xC4\xAC\xC8\xCF\xCA\xB1\xBC\xE4"},
      {"丂", "\x81\x40"},  // first two-byte code of the extension area
      {"€", "\x80"},       // single byte in code page 936, absent from GB 18030
      {"·", "\xA1\xA4"},   // GB 2312 tables map this to U+30FB
      {"—", "\xA1\xAA"},   // GB 2312 tables map this to U+2015
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
  }
}

TEST(GbkTest, RejectsWhatCannotBeConverted) {
  // The last two: Unicode tag characters (U+E0000, U+E007F), which glibc drops without an error.
  for (const std::string& utf8 :
       {"😀"s, "a\xFF"s, "\xE4\xB8"s, "\xC0\xAF"s, "\xF3\xA0\x80\x80"s, "10\xF3\xA0\x81\xBF"s}) {
    EXPECT_EQ(Utf8ToGbk(utf8), std::nullopt) << testing::PrintToString(utf8);
  }
  for (const std::string& gbk : {"\xFF"s, "a\x81"s, "\x81\x20"s, "\x81\x7F"s}) {
    EXPECT_EQ(GbkToUtf8(gbk), std::nullopt) << testing::PrintToString(gbk);
  }
}

TEST(GbkTest, LossyConversionReplacesOnlyTheBadBytes) {
  EXPECT_EQ(GbkToUtf8Lossy("\xFF"
                           "5"),
            "\uFFFD5");
  EXPECT_EQ(GbkToUtf8Lossy("\x81 \xD6\xD0"), "\uFFFD 中");
  EXPECT_EQ(GbkToUtf8Lossy("a\x81"), "a\uFFFD");
  EXPECT_EQ(SanitizeUtf8("中\xFF"), "中\uFFFD");
  EXPECT_EQ(SanitizeUtf8("中"), "中");
}

// Found by fuzzing: the system's UTF-8 converter let through the old five- and six-byte forms and
// code points above U+10FFFF.
TEST(GbkTest, OnlyWellFormedUtf8IsValid) {
  struct Case {
    const char* name;
    std::string text;
    std::string sanitized;  // each byte that starts no well-formed sequence becomes U+FFFD
  };
  const std::string bad = "\uFFFD";
  const std::vector<Case> cases = {
      {"ASCII and Chinese", "a中", "a中"},
      {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"noncharacter U+FFFE", "\xEF\xBF\xBE", "\xEF\xBF\xBE"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", bad + bad + bad + bad},
      {"lead byte F6", "a\xF6\x80\xA0\x80", "a" + bad + bad + bad + bad},
      {"five-byte form", "\xF8\x88\x80\x80\x80", bad + bad + bad + bad + bad},
      {"surrogate", "\xED\xA0\x80", bad + bad + bad},
      {"overlong two bytes", "\xC0\xAF", bad + bad},
      {"overlong three bytes", "\xE0\x80\xAF", bad + bad + bad},
      {"overlong four bytes", "\xF0\x80\x80\xAF", bad + bad + bad + bad},
      {"cut short", "\xE4\xB8", bad + bad},
      {"lone continuation",
       "\x80"
       "a",
       bad + "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.text), c.text == c.sanitized) << c.name;
    EXPECT_EQ(SanitizeUtf8(c.text), c.sanitized) << c.name;
  }
  // Such bytes after the byte-order mark read as replacement characters and cannot be written.
  const std::string file = kBom + "[配置]\r\n默认时间=\xF6\x80\xA0\x80\r\n";
  EXPECT_EQ(GetProfileString(file, kSection, kTimeKey, "Null"), bad + bad + bad + bad);
  EXPECT_EQ(WriteProfileString(kBom, kSection, kTimeKey, "\xF6\x80\xA0\x80"), std::nullopt);
}

TEST(GbkTest, CharLengthFollowsLeadAndTrailBytes) {
  struct Case {
    std::string text;
    std::size_t pos;
    std::size_t length;
  };
  const std::vector<Case> cases = {
      {"a", 0, 1},        {"a", 1, 0},        {"\x81\x40", 0, 2}, {"\xFE\xFE", 0, 2},
      {"\x81\x5D", 0, 2}, {"\x80\x40", 0, 1}, {"\xFF\x40", 0, 1}, {"\x81\x7F", 0, 1},
      {"\x81\xFF", 0, 1}, {"\x81\x39", 0, 1}, {"\x81", 0, 1},     {"a\xC5\xE4", 1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GbkCharLength(c.text, c.pos), c.length)
        << testing::PrintToString(c.text) << " at " << c.pos;
  }
}

TEST(GbkTest, Utf8CharLengthCountsWholeSequences) {
  struct Case {
    std::string text;
    std::size_t length;
  };
  const std::vector<Case> cases = {
      {"a", 1},
      {"é", 2},
      {"中", 3},
      {"😀", 4},
      {"\xE4\xB8", 1},
      {"\xE4"
       "a",
       1},
      {"\x80", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8CharLength(c.text, 0), c.length) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace settings
