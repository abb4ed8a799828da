#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/Gbk.h"
#include "app/SettingsFile.h"

namespace settings {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr std::string_view kFileName = "SysSet.ini";
const std::string kSection = "配置";
const std::string kTimeKey = "默认时间";
const std::string kColourKey = "颜色";

class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    folder_ = fs::temp_directory_path() / ("settings-file-test-" + std::to_string(::getpid()) +
                                           "-" + std::to_string(counter++));
    fs::remove_all(folder_);
    ASSERT_TRUE(fs::create_directory(folder_));
  }

  void TearDown() override {
    std::error_code error;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(folder_, error);
  }

  fs::path IniPath() const { return folder_ / kFileName; }

  void WriteRaw(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good());
  }

  std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::set<std::string> FolderEntries() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Whether the permission bits of `folder` stop this process (root ignores them).
  static bool PermissionsEnforced(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    std::ofstream out(probe);
    if (!out.is_open()) return true;
    out.close();
    fs::remove(probe);
    return false;
  }

  fs::path folder_;
};

std::string Gbk(const std::string& utf8) {
  return Utf8ToGbk(utf8).value_or("?");
}

TEST_F(SettingsFileTest, MissingFileReadsNullAndIsNotCreated) {
  EXPECT_EQ(ReadIniAt(folder_, kSection, kTimeKey, kFileName), "Null");
  EXPECT_EQ(ReadIniAt(folder_, kSection, kColourKey, kFileName), "Null");
  EXPECT_EQ(ReadWholeFile(IniPath()), std::nullopt);
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(SettingsFileTest, ReadTrimsSpacesButNotTabs) {
  struct Case {
    const char* name;
    std::string line;  // UTF-8, stored as code page 936
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"plain", "默认时间=25", "25"},
      {"spaces around", "默认时间= 25 ", "25"},
      {"spaces inside quotes", "默认时间=\" 25 \"", "25"},
      {"tabs inside quotes kept", "默认时间=\"\t25 \t\"", "\t25 \t"},
      {"only spaces inside quotes", "默认时间=\"   \"", ""},
      {"empty value is not Null", "默认时间=", ""},
      {"stored Null", "默认时间=Null", "Null"},
      {"200 characters", "默认时间=" + std::string(200, '7'), std::string(127, '7')},
      {"Chinese value", "默认时间=二十五", "二十五"},
  };
  for (const Case& c : cases) {
    WriteRaw(IniPath(), Gbk("[配置]\r\n" + c.line + "\r\n"));
    EXPECT_EQ(ReadIniAt(folder_, kSection, kTimeKey, kFileName), c.expected) << c.name;
  }
}

TEST_F(SettingsFileTest, ReadingLeavesTheFileAsItWas) {
  const std::string bytes = Gbk("[配置]\n默认时间 = 5 ") + "\xFF";
  WriteRaw(IniPath(), bytes);
  EXPECT_EQ(ReadIniAt(folder_, kSection, kTimeKey, kFileName), "5 \uFFFD");
  EXPECT_EQ(ReadRaw(IniPath()), bytes);
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}

TEST_F(SettingsFileTest, WriteCreatesMissingFileInCodePage936) {
  ASSERT_TRUE(WriteIniAt(folder_, kSection, kTimeKey, "25", kFileName));
  EXPECT_EQ(ReadRaw(IniPath()),
            "\x5B\xC5\xE4\xD6\xC3\x5D\r\n"
            "\xC4\xAC\xC8\xCF\xCA\xB1\xBC\xE4=25\r\n");
  EXPECT_EQ(ReadIniAt(folder_, kSection, kTimeKey, kFileName), "25");
}

TEST_F(SettingsFileTest, WritesReplaceValuesAndKeepTheRest) {
  WriteRaw(IniPath(), Gbk("; 设置\n[配置]\n默认时间=10\n\n[其他]\nA=1"));
  ASSERT_TRUE(WriteIniAt(folder_, kSection, kTimeKey, "25", kFileName));
  ASSERT_TRUE(WriteIniAt(folder_, kSection, kColourKey, "-16777216", kFileName));
  ASSERT_TRUE(WriteIniAt(folder_, kSection, kTimeKey, "三十", kFileName));
  EXPECT_EQ(ReadRaw(IniPath()),
            Gbk("; 设置\n[配置]\n默认时间=三十\n颜色=-16777216\r\n\n[其他]\nA=1"));
  EXPECT_EQ(ReadIniAt(folder_, kSection, kTimeKey, kFileName), "三十");
  EXPECT_EQ(ReadIniAt(folder_, kSection, kColourKey, kFileName), "-16777216");
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}

TEST_F(SettingsFileTest, UnconvertibleTextIsNotWritten) {
  const std::string bytes = Gbk("[配置]\r\n默认时间=10\r\n");
  WriteRaw(IniPath(), bytes);
  EXPECT_FALSE(WriteIniAt(folder_, kSection, kTimeKey, "😀", kFileName));
  EXPECT_FALSE(WriteIniAt(folder_, "😀", kTimeKey, "1", kFileName));
  EXPECT_EQ(ReadRaw(IniPath()), bytes);
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}

TEST_F(SettingsFileTest, WriteIntoMissingFolderFailsAndCreatesNothing) {
  const fs::path missing = folder_ / "missing";
  EXPECT_FALSE(WriteIniAt(missing, kSection, kTimeKey, "25", kFileName));
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(ReadIniAt(missing, kSection, kTimeKey, kFileName), "Null");
}

TEST_F(SettingsFileTest, WriteIntoReadOnlyFolderFailsAndKeepsOldFile) {
  const std::string bytes = Gbk("[配置]\r\n默认时间=10\r\n");
  WriteRaw(IniPath(), bytes);
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  if (!PermissionsEnforced(folder_)) GTEST_SKIP() << "folder permissions are not enforced (root)";
  EXPECT_FALSE(WriteIniAt(folder_, kSection, kTimeKey, "25", kFileName));
  EXPECT_EQ(ReadRaw(IniPath()), bytes);
  EXPECT_EQ(ReadIniAt(folder_, kSection, kTimeKey, kFileName), "10");
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}

TEST_F(SettingsFileTest, UnreadableFileIsNotOverwritten) {
  const std::string bytes = Gbk("[配置]\r\n颜色=255\r\n");
  WriteRaw(IniPath(), bytes);
  fs::permissions(IniPath(), fs::perms::owner_write);
  if (std::ifstream(IniPath()).is_open()) GTEST_SKIP() << "file permissions are not enforced";
  EXPECT_EQ(ReadIniAt(folder_, kSection, kColourKey, kFileName), "Null");
  EXPECT_FALSE(WriteIniAt(folder_, kSection, kTimeKey, "25", kFileName));
  fs::permissions(IniPath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadRaw(IniPath()), bytes);
}

TEST_F(SettingsFileTest, ReadWholeFileReturnsExactBytes) {
  const std::string bytes = "a\0b\r\n\xFF\xEF\xBB\xBF"s;
  WriteRaw(IniPath(), bytes);
  EXPECT_EQ(ReadWholeFile(IniPath()), bytes);
  EXPECT_EQ(ReadWholeFile(folder_ / "none"), std::nullopt);
  EXPECT_EQ(ReadWholeFile(folder_), std::nullopt);
}

TEST_F(SettingsFileTest, AtomicReplaceKeepsPermissionsAndLeavesNoTemporaryFiles) {
  WriteRaw(IniPath(), "old");
  fs::permissions(IniPath(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string big(100000, 'x');
  for (const std::string& content : {"new"s, ""s, big}) {
    ASSERT_TRUE(ReplaceFileAtomically(IniPath(), content));
    EXPECT_EQ(ReadRaw(IniPath()), content);
  }
  EXPECT_EQ(fs::status(IniPath()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}

TEST_F(SettingsFileTest, FailedReplaceRemovesTemporaryFile) {
  // Renaming a file over a non-empty folder fails even for root.
  const fs::path target = folder_ / "occupied";
  fs::create_directory(target);
  WriteRaw(target / "inside", "keep");
  EXPECT_FALSE(ReplaceFileAtomically(target, "new"));
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"occupied"});
  EXPECT_EQ(ReadRaw(target / "inside"), "keep");
}

}  // namespace
}  // namespace settings
