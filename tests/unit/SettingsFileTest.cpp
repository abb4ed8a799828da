#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/sim/Utf8Path.h"
#include "settings/Gbk.h"
#include "settings/SettingsFile.h"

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
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName), "Null");
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kColourKey, kFileName), "Null");
  EXPECT_EQ(ReadWholeFile(sim::Utf8Path(IniPath())), std::nullopt);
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
    EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName), c.expected)
        << c.name;
  }
}

TEST_F(SettingsFileTest, ReadingLeavesTheFileAsItWas) {
  const std::string bytes = Gbk("[配置]\n默认时间 = 5 ") + "\xFF";
  WriteRaw(IniPath(), bytes);
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName), "5 \uFFFD");
  EXPECT_EQ(ReadRaw(IniPath()), bytes);
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}

TEST_F(SettingsFileTest, WriteCreatesMissingFileInCodePage936) {
  ASSERT_TRUE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "25", kFileName));
  EXPECT_EQ(ReadRaw(IniPath()),
            "\x5B\xC5\xE4\xD6\xC3\x5D\r\n"
            "\xC4\xAC\xC8\xCF\xCA\xB1\xBC\xE4=25\r\n");
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName), "25");
}

TEST_F(SettingsFileTest, WritesReplaceValuesAndKeepTheRest) {
  WriteRaw(IniPath(), Gbk("; 设置\n[配置]\n默认时间=10\n\n[其他]\nA=1"));
  ASSERT_TRUE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "25", kFileName));
  ASSERT_TRUE(WriteIniAt(sim::Utf8Path(folder_), kSection, kColourKey, "-16777216", kFileName));
  ASSERT_TRUE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "三十", kFileName));
  EXPECT_EQ(ReadRaw(IniPath()),
            Gbk("; 设置\n[配置]\n默认时间=三十\n颜色=-16777216\r\n\n[其他]\nA=1"));
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName), "三十");
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kColourKey, kFileName), "-16777216");
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}

TEST_F(SettingsFileTest, UnconvertibleTextIsNotWritten) {
  const std::string bytes = Gbk("[配置]\r\n默认时间=10\r\n");
  WriteRaw(IniPath(), bytes);
  EXPECT_FALSE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "😀", kFileName));
  EXPECT_FALSE(WriteIniAt(sim::Utf8Path(folder_), "😀", kTimeKey, "1", kFileName));
  EXPECT_EQ(ReadRaw(IniPath()), bytes);
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}

TEST_F(SettingsFileTest, WriteIntoMissingFolderFailsAndCreatesNothing) {
  const fs::path missing = folder_ / "missing";
  EXPECT_FALSE(WriteIniAt(sim::Utf8Path(missing), kSection, kTimeKey, "25", kFileName));
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(missing), kSection, kTimeKey, kFileName), "Null");
}

TEST_F(SettingsFileTest, WriteIntoReadOnlyFolderFailsAndKeepsOldFile) {
  const std::string bytes = Gbk("[配置]\r\n默认时间=10\r\n");
  WriteRaw(IniPath(), bytes);
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  if (!PermissionsEnforced(folder_)) GTEST_SKIP() << "folder permissions are not enforced (root)";
  EXPECT_FALSE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "25", kFileName));
  EXPECT_EQ(ReadRaw(IniPath()), bytes);
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName), "10");
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}

#ifndef _WIN32  // fork() is POSIX's
// Root writes anywhere, so the test above skips for root; an ordinary user (a child process that
// gives up root) meets the same read-only folder.
TEST_F(SettingsFileTest, ReadOnlyFolderStopsAnOrdinaryUserToo) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: the test above covers this";
  const std::string bytes = Gbk("[配置]\r\n默认时间=10\r\n");
  WriteRaw(IniPath(), bytes);
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(IniPath(), fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::others_read | fs::perms::others_write);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(10);
    // Writable file, read-only folder: the file may not be replaced either.
    if (WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "25", kFileName)) _exit(11);
    if (ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName) != "10") _exit(12);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not give up root, 11: written, 12: misread";
  EXPECT_EQ(ReadRaw(IniPath()), bytes);
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}
#endif

#ifndef _WIN32  // fork() is POSIX's; Win32FilesTest has the Windows side
// A file the user may not write (read-only, or another user's) is left as it is even in a folder
// that would let it be replaced, as the system's own profile functions leave it, and the failure
// says why. Root writes anything, so as root an ordinary user (a child process) tries.
TEST_F(SettingsFileTest, ReadOnlyFileIsNotReplacedAndTheReasonIsSaid) {
  const std::string bytes = Gbk("[配置]\r\n默认时间=10\r\n");
  WriteRaw(IniPath(), bytes);
  fs::permissions(folder_, fs::perms::all);
  fs::permissions(IniPath(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto attempt = [this] {
    WriteError error;
    if (WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "25", kFileName, &error)) return 11;
    if (error.cause != WriteError::Cause::NoPermission) return 12;
    if (error.systemText != std::strerror(EACCES)) return 13;
    return 0;
  };
  int result = 0;
  if (::geteuid() == 0) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      constexpr uid_t kNobody = 65534;
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(10);
      _exit(attempt());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    result = WEXITSTATUS(status);
  } else {
    result = attempt();
  }
  EXPECT_EQ(result, 0)
      << "10: could not give up root, 11: written, 12: wrong cause, 13: wrong system text";
  EXPECT_EQ(ReadRaw(IniPath()), bytes);
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}
#endif

// Each kind of failure names its cause, for the message the user sees.
TEST_F(SettingsFileTest, FailedWritesNameTheirCause) {
  WriteError error;
  EXPECT_FALSE(
      WriteIniAt(sim::Utf8Path(folder_ / "missing"), kSection, kTimeKey, "25", kFileName, &error));
  EXPECT_EQ(error.cause, WriteError::Cause::Other);
  EXPECT_FALSE(error.systemText.empty());

  WriteRaw(IniPath(), Gbk("[配置]\r\n"));
  error = {};
  EXPECT_FALSE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "😀", kFileName, &error));
  EXPECT_EQ(error.cause, WriteError::Cause::TextNotEncodable);

  fs::remove(IniPath());
  fs::create_directory(IniPath());
  error = {};
  EXPECT_FALSE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "25", kFileName, &error));
  EXPECT_EQ(error.cause, WriteError::Cause::NotRegularFile);

  // A file where the folder should be: making the folder fails, with the system's words.
  fs::remove(IniPath());
  WriteRaw(IniPath(), "");
  error = {};
  EXPECT_FALSE(CreatePrivateFolder(sim::Utf8Path(IniPath() / "sub"), &error));
  EXPECT_FALSE(error.systemText.empty());
}

TEST_F(SettingsFileTest, UnreadableFileIsNotOverwritten) {
  const std::string bytes = Gbk("[配置]\r\n颜色=255\r\n");
  WriteRaw(IniPath(), bytes);
  fs::permissions(IniPath(), fs::perms::owner_write);
  if (std::ifstream(IniPath()).is_open()) GTEST_SKIP() << "file permissions are not enforced";
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kColourKey, kFileName), "Null");
  EXPECT_FALSE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "25", kFileName));
  fs::permissions(IniPath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadRaw(IniPath()), bytes);
}

TEST_F(SettingsFileTest, ReadWholeFileReturnsExactBytes) {
  const std::string bytes = "a\0b\r\n\xFF\xEF\xBB\xBF"s;
  WriteRaw(IniPath(), bytes);
  EXPECT_EQ(ReadWholeFile(sim::Utf8Path(IniPath())), bytes);
  EXPECT_EQ(ReadWholeFile(sim::Utf8Path(folder_ / "none")), std::nullopt);
  EXPECT_EQ(ReadWholeFile(sim::Utf8Path(folder_)), std::nullopt);
}

TEST_F(SettingsFileTest, AtomicReplaceKeepsPermissionsAndLeavesNoTemporaryFiles) {
  WriteRaw(IniPath(), "old");
#ifndef _WIN32  // Windows files have no permission bits of this kind
  fs::permissions(IniPath(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
  const std::string big(100000, 'x');
  for (const std::string& content : {"new"s, ""s, big}) {
    ASSERT_TRUE(ReplaceFileAtomically(sim::Utf8Path(IniPath()), content));
    EXPECT_EQ(ReadRaw(IniPath()), content);
  }
#ifndef _WIN32
  EXPECT_EQ(fs::status(IniPath()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}

TEST_F(SettingsFileTest, FailedReplaceRemovesTemporaryFile) {
  // Renaming a file over a non-empty folder fails even for root.
  const fs::path target = folder_ / "occupied";
  fs::create_directory(target);
  WriteRaw(target / "inside", "keep");
  EXPECT_FALSE(ReplaceFileAtomically(sim::Utf8Path(target), "new"));
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"occupied"});
  EXPECT_EQ(ReadRaw(target / "inside"), "keep");
}

#ifndef _WIN32  // the C++ library of the Windows build cannot make symbolic links
// A link stays a link: the file it points to is replaced, in that file's folder, and made there
// when it does not exist yet. The link's own folder gets nothing new.
TEST_F(SettingsFileTest, WritesGoThroughSymbolicLinks) {
  const fs::path dotfiles = folder_ / "dotfiles";
  struct Case {
    const char* name;
    fs::path linkTo;     // what the link beside the program says
    fs::path file;       // the file at the end of the links
    std::string before;  // its content beforehand; none when empty
    std::string read;    // what ReadIniAt gives through the link beforehand
  };
  const std::vector<Case> cases = {
      {"absolute link", dotfiles / "timer.ini", dotfiles / "timer.ini",
       Gbk("[配置]\r\n默认时间=10\r\n"), "10"},
      {"relative link", "dotfiles/timer.ini", dotfiles / "timer.ini", Gbk("[配置]\r\n颜色=255\r\n"),
       "Null"},
      {"link to a link", dotfiles / "link", dotfiles / "timer.ini", Gbk("[配置]\r\n"), "Null"},
      {"link to a file not there yet", dotfiles / "timer.ini", dotfiles / "timer.ini", "", "Null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dotfiles);
    fs::remove(IniPath());
    fs::create_directory(dotfiles);
    fs::create_symlink("timer.ini", dotfiles / "link");
    if (!c.before.empty()) {
      WriteRaw(c.file, c.before);
      fs::permissions(c.file, fs::perms::owner_read | fs::perms::owner_write);
    }
    fs::create_symlink(c.linkTo, IniPath());

    EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName), c.read);
    ASSERT_TRUE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "25", kFileName));
    EXPECT_TRUE(fs::is_symlink(IniPath()));
    EXPECT_EQ(fs::read_symlink(IniPath()), c.linkTo);
    EXPECT_TRUE(fs::is_symlink(dotfiles / "link"));
    EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName), "25");
    EXPECT_NE(ReadRaw(c.file).find(Gbk("默认时间=25")), std::string::npos);
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"SysSet.ini", "dotfiles"}));
    std::set<std::string> inDotfiles;
    for (const auto& entry : fs::directory_iterator(dotfiles)) {
      inDotfiles.insert(entry.path().filename().string());
    }
    EXPECT_EQ(inDotfiles, (std::set<std::string>{"link", "timer.ini"}));
    if (!c.before.empty()) {
      EXPECT_EQ(fs::status(c.file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
  }
}
#endif

#ifndef _WIN32  // FIFOs and links to devices are POSIX's
// A FIFO, a device or a loop of links in the file's place is neither read nor written, and a
// read returns at once instead of waiting for a writer.
TEST_F(SettingsFileTest, PathsThatAreNoRegularFileAreNeitherReadNorWritten) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& path);
  };
  const Case cases[] = {
      {"FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"link to a device", [](const fs::path& path) { fs::create_symlink("/dev/null", path); }},
      {"loop of links", [](const fs::path& path) { fs::create_symlink(path.filename(), path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(IniPath());
    c.make(IniPath());
    const auto before = fs::symlink_status(IniPath()).type();
    // Should the FIFO be opened after all, the test ends here instead of hanging.
    ::alarm(20);
    EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName), "Null");
    EXPECT_FALSE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "25", kFileName));
    EXPECT_FALSE(ReplaceFileAtomically(sim::Utf8Path(IniPath()), "[x]"));
    ::alarm(0);
    EXPECT_EQ(fs::symlink_status(IniPath()).type(), before);
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
  }
}
#endif

// Files as people and other programs leave them: each is read, then one value is written into it.
TEST_F(SettingsFileTest, FileShapesReadAndWriteAsThePrivateProfileFunctionsDo) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string longKey(200, 'k');
  const std::string longChineseKey = [] {
    std::string key;
    for (int i = 0; i < 200; ++i) key += "键";
    return key;
  }();
  struct Case {
    const char* name;
    std::string before;  // bytes on disk
    std::string key;     // in section 配置
    std::string read;    // what ReadIniAt gives for it first
    std::string value;   // then written
    std::string after;   // bytes on disk afterwards
  };
  const std::vector<Case> cases = {
      {"UTF-8 with byte-order mark", bom + "[配置]\r\n默认时间=二十五\r\n", kTimeKey, "二十五",
       "三十", bom + "[配置]\r\n默认时间=三十\r\n"},
      // Notepad's UTF-8 without the mark: read and written as UTF-8, no second section added.
      {"UTF-8 without mark, replace", "[配置]\r\n默认时间=二十五\r\n颜色=255\r\n", kTimeKey,
       "二十五", "三十", "[配置]\r\n默认时间=三十\r\n颜色=255\r\n"},
      {"UTF-8 without mark, new key", "; 计时器\r\n[配置]\r\n默认时间=5\r\n", kColourKey, "Null",
       "255", "; 计时器\r\n[配置]\r\n默认时间=5\r\n颜色=255\r\n"},
      {"CR LF and LF mixed, replace", Gbk("[配置]\n默认时间=1\r\n颜色=2\n"), kTimeKey, "1", "25",
       Gbk("[配置]\n默认时间=25\r\n颜色=2\n")},
      {"CR LF and LF mixed, new key", Gbk("[配置]\r\n颜色=2\n\r\n[其他]\n"), kTimeKey, "Null", "25",
       Gbk("[配置]\r\n颜色=2\n默认时间=25\r\n\r\n[其他]\n")},
      {"no section header", Gbk("默认时间=10\r\n颜色=1"), kTimeKey, "Null", "25",
       Gbk("默认时间=10\r\n颜色=1\r\n[配置]\r\n默认时间=25\r\n")},
      {"duplicate sections: the first counts", Gbk("[配置]\r\n颜色=1\r\n[配置]\r\n默认时间=9\r\n"),
       kTimeKey, "Null", "25", Gbk("[配置]\r\n颜色=1\r\n默认时间=25\r\n[配置]\r\n默认时间=9\r\n")},
      {"duplicate keys: the first counts", Gbk("[配置]\r\n默认时间=1\r\n默认时间=2\r\n"), kTimeKey,
       "1", "25", Gbk("[配置]\r\n默认时间=25\r\n默认时间=2\r\n")},
      {"key of 200 characters", Gbk("[配置]\r\n" + longKey + "=5\r\n"), longKey, "5", "6",
       Gbk("[配置]\r\n" + longKey + "=6\r\n")},
      {"new key of 200 Chinese characters", Gbk("[配置]\r\n"), longChineseKey, "Null", "7",
       Gbk("[配置]\r\n" + longChineseKey + "=7\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(IniPath(), c.before);
    EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, c.key, kFileName), c.read);
    ASSERT_TRUE(WriteIniAt(sim::Utf8Path(folder_), kSection, c.key, c.value, kFileName));
    EXPECT_EQ(ReadRaw(IniPath()), c.after);
    EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, c.key, kFileName), c.value);
  }
}

TEST_F(SettingsFileTest, FileOfOneMegabyteIsReadAndWrittenInPlace) {
  // Our section between half a megabyte of other sections on either side.
  const auto others = [](const std::string& prefix) {
    std::string text;
    for (int i = 0; text.size() < 512 * 1024; ++i) {
      text += "[" + prefix + std::to_string(i) + "]\r\nkey=" + std::string(100, 'x') + "\r\n";
    }
    return text;
  };
  const std::string above = others("a");
  const std::string below = others("b");
  WriteRaw(IniPath(), above + Gbk("[配置]\r\n默认时间=10\r\n") + below);
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName), "10");
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), "b3000", "key", kFileName), std::string(100, 'x'));

  ASSERT_TRUE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "25", kFileName));
  ASSERT_TRUE(WriteIniAt(sim::Utf8Path(folder_), kSection, kColourKey, "255", kFileName));
  EXPECT_EQ(ReadRaw(IniPath()), above + Gbk("[配置]\r\n默认时间=25\r\n颜色=255\r\n") + below);
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"SysSet.ini"});
}

#ifndef _WIN32  // fork() is POSIX's
// A writer killed between creating its temporary file and renaming it leaves that file behind
// (tests/crash kills writers at such moments); the next write removes it.
TEST_F(SettingsFileTest, WriteRemovesTemporaryFilesOfWritersThatEnded) {
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string ofEnded = ".SysSet.ini.tmp-" + std::to_string(ended) + "-0-123";
  const std::string ofRunning = ".SysSet.ini.tmp-1-0-456";  // process 1 always runs
  const std::string ofThisProcess = ".SysSet.ini.tmp-" + std::to_string(::getpid()) + "-7-8";
  const std::string otherFile = ".other.ini.tmp-" + std::to_string(ended) + "-0-123";
  for (const std::string& name : {ofEnded, ofRunning, ofThisProcess, otherFile}) {
    WriteRaw(folder_ / name, "[配置");
  }

  ASSERT_TRUE(WriteIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, "25", kFileName));
  EXPECT_EQ(FolderEntries(),
            (std::set<std::string>{"SysSet.ini", ofRunning, ofThisProcess, otherFile}));
  EXPECT_EQ(ReadIniAt(sim::Utf8Path(folder_), kSection, kTimeKey, kFileName), "25");
}
#endif

}  // namespace
}  // namespace settings
