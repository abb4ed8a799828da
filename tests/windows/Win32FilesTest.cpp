// The Windows side of the settings files: what stands in the file's place, read-only files, the
// temporary files of writers that ended, and folder names beyond the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/sim/Utf8Path.h"
#include "settings/SettingsFile.h"
#include "settings/SystemFiles.h"

namespace {

namespace fs = std::filesystem;
using settings::FileKind;
using settings::FileReadStatus;

class Win32FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / (L"win32-files-test-" + std::to_wstring(GetCurrentProcessId()) +
                                     L"-" + std::to_wstring(counter_++));
    fs::remove_all(folder_);
    ASSERT_TRUE(fs::create_directory(folder_));
  }
  void TearDown() override {
    // A read-only file would stop the clean-up.
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::error_code error;
    fs::remove_all(folder_, error);
  }

  fs::path IniPath() const { return folder_ / L"SysSet.ini"; }
  static void WriteRaw(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::set<std::wstring> FolderEntries() const {
    std::set<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().wstring());
    }
    return names;
  }

  static inline int counter_ = 0;
  fs::path folder_;
};

TEST_F(Win32FilesTest, AFolderInTheFilesPlaceIsNeitherReadNorReplaced) {
  fs::create_directory(IniPath());
  WriteRaw(IniPath() / "inside", "keep");
  EXPECT_EQ(settings::KindOfFile(sim::Utf8Path(IniPath())), FileKind::Other);
  std::string content;
  EXPECT_EQ(settings::ReadFileBytes(sim::Utf8Path(IniPath()), content), FileReadStatus::Failed);
  EXPECT_FALSE(settings::ReplaceFileAtomically(sim::Utf8Path(IniPath()), "[x]"));
  EXPECT_TRUE(fs::is_directory(IniPath()));
  EXPECT_EQ(ReadRaw(IniPath() / "inside"), "keep");
  EXPECT_EQ(FolderEntries(), std::set<std::wstring>{L"SysSet.ini"});
}

TEST_F(Win32FilesTest, DeviceNamesAreNoRegularFiles) {
  // "NUL" names the null device in every folder; opening it for reading would read nothing.
  for (const fs::path& device : {fs::path(L"NUL"), folder_ / L"NUL"}) {
    SCOPED_TRACE(device.string());
    EXPECT_EQ(settings::KindOfFile(sim::Utf8Path(device)), FileKind::Other);
    std::string content = "unchanged";
    EXPECT_EQ(settings::ReadFileBytes(sim::Utf8Path(device), content), FileReadStatus::Failed);
  }
}

TEST_F(Win32FilesTest, KindsAndReadsOfPlainAndMissingFiles) {
  EXPECT_EQ(settings::KindOfFile(sim::Utf8Path(IniPath())), FileKind::Missing);
  EXPECT_EQ(settings::KindOfFile(sim::Utf8Path(folder_ / L"missing" / L"SysSet.ini")),
            FileKind::Missing);
  std::string content;
  EXPECT_EQ(settings::ReadFileBytes(sim::Utf8Path(IniPath()), content), FileReadStatus::Missing);
  const std::string bytes("a\0b\r\n\xFF\xEF\xBB\xBF", 9);
  WriteRaw(IniPath(), bytes);
  EXPECT_EQ(settings::KindOfFile(sim::Utf8Path(IniPath())), FileKind::RegularFile);
  EXPECT_EQ(settings::ReadFileBytes(sim::Utf8Path(IniPath()), content), FileReadStatus::Ok);
  EXPECT_EQ(content, bytes);
}

TEST_F(Win32FilesTest, AReadOnlyFileIsNotReplacedAndNoTemporaryStays) {
  WriteRaw(IniPath(), "old");
  ASSERT_TRUE(SetFileAttributesW(IniPath().c_str(), FILE_ATTRIBUTE_READONLY));
  settings::WriteError error;
  EXPECT_FALSE(settings::ReplaceFileAtomically(sim::Utf8Path(IniPath()), "new", &error));
  EXPECT_EQ(error.cause, settings::WriteError::Cause::NoPermission);
  EXPECT_FALSE(error.systemText.empty());
  EXPECT_EQ(ReadRaw(IniPath()), "old");
  EXPECT_EQ(FolderEntries(), std::set<std::wstring>{L"SysSet.ini"});
}

TEST_F(Win32FilesTest, ReplacingKeepsNoTemporaryAndWorksInFoldersWithChineseNames) {
  const fs::path folder = folder_ / L"演讲 计时";
  ASSERT_TRUE(settings::CreatePrivateFolder(sim::Utf8Path(folder / L"设置")));
  const fs::path file = folder / L"设置" / L"SysSet.ini";
  for (const std::string& content : {std::string("new"), std::string(), std::string(100000, 'x')}) {
    ASSERT_TRUE(settings::ReplaceFileAtomically(sim::Utf8Path(file), content));
    EXPECT_EQ(ReadRaw(file), content);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

// A writer killed between making its temporary file and moving it into place leaves the file
// behind; the next write removes those of writers that have ended, and only those.
TEST_F(Win32FilesTest, WriteRemovesTemporaryFilesOfWritersThatEnded) {
  // A process that has ended: this test program, run again with no test to run.
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=NoSuchTest";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                             nullptr, nullptr, &startup, &process));
  WaitForSingleObject(process.hProcess, 30000);
  const DWORD ended = process.dwProcessId;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  const std::wstring ofEnded = L".SysSet.ini.tmp-" + std::to_wstring(ended) + L"-7-8";
  const std::wstring ofThisProcess =
      L".SysSet.ini.tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-1-2";
  const std::wstring notOurs = L".SysSet.ini.tmp-notanumber";
  for (const std::wstring& name : {ofEnded, ofThisProcess, notOurs}) WriteRaw(folder_ / name, "x");
  ASSERT_TRUE(settings::ReplaceFileAtomically(sim::Utf8Path(IniPath()), "[配置]"));
  EXPECT_EQ(FolderEntries(), (std::set<std::wstring>{L"SysSet.ini", ofThisProcess, notOurs}));
}

}  // namespace
