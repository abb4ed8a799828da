// What the Windows program shows of its installation: where an installed copy keeps its settings
// (the user's roaming profile), that a copy without the installer's marker is no installed one,
// and the version its resource gives Explorer, the same as --version's.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32Utf16.h"

namespace {

std::wstring Environment(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  const DWORD length =
      GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  value.resize(length < value.size() ? length : 0);
  return value;
}

std::wstring ThisExe() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

TEST(Win32InstallationTest, SettingsFolderIsInTheRoamingProfileAndOnlyAMarkedCopyIsInstalled) {
  win32::Win32Platform platform(GetModuleHandleW(nullptr));
  const std::wstring appData = Environment(L"APPDATA");
  ASSERT_FALSE(appData.empty()) << "no APPDATA in the environment";
  EXPECT_EQ(platform.UserSettingsFolder(), win32::Utf8(appData + L"\\speaker-timer"));
  // The unit suite's exe lies in a build folder, with no installer's marker beside it.
  EXPECT_EQ(platform.InstalledDataFolder(), "");
}

TEST(Win32InstallationTest, VersionResourceGivesTheVersionThatVersionPrints) {
  const std::wstring exe = ThisExe();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version resource";
  std::vector<unsigned char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, block.data()));

  // "speaker-timer 1.2.3\n..." gives "1.2.3".
  const std::string_view versionText = app::VersionText();
  const std::size_t start = versionText.find(' ') + 1;
  const std::string version(versionText.substr(start, versionText.find('\n') - start));

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(
      VerQueryValueW(block.data(), L"\\StringFileInfo\\080404b0\\ProductVersion", &value, &length));
  EXPECT_EQ(win32::Utf8(static_cast<const wchar_t*>(value)), version);
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\080404b0\\FileDescription", &value,
                             &length));
  EXPECT_EQ(win32::Utf8(static_cast<const wchar_t*>(value)), "演讲计时器 Speaker Timer");

  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
  const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
  const std::string numbers = std::to_string(HIWORD(fixed.dwFileVersionMS)) + "." +
                              std::to_string(LOWORD(fixed.dwFileVersionMS)) + "." +
                              std::to_string(HIWORD(fixed.dwFileVersionLS));
  EXPECT_EQ(numbers, version);
  EXPECT_EQ(LOWORD(fixed.dwFileVersionLS), 0);
}

}  // namespace
