#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "platform/posix/UserFolders.h"

namespace {

namespace fs = std::filesystem;

// Each test sets the variables it needs and gets the machine's back afterwards.
class UserFoldersTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("user-folders-test-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(name);
    }
    ::setenv("HOME", (folder_ / "home").c_str(), 1);
  }

  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                               "XDG_RUNTIME_DIR"};
  fs::path folder_;
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(UserFoldersTest, ConfigHomeFollowsTheXdgRules) {
  EXPECT_EQ(posix::ConfigHome(), folder_ / "home" / ".config");
  ::setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
  EXPECT_EQ(posix::ConfigHome(), "/elsewhere/config");
  // A relative or empty value is ignored.
  for (const char* ignored : {"relative/config", ""}) {
    ::setenv("XDG_CONFIG_HOME", ignored, 1);
    EXPECT_EQ(posix::ConfigHome(), folder_ / "home" / ".config") << ignored;
  }
  // Without HOME the password database names the home folder.
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  EXPECT_TRUE(posix::ConfigHome().is_absolute());
}

TEST_F(UserFoldersTest, RuntimeFilesGoToXdgRuntimeDirWhenItIsAFolder) {
  const fs::path runtime = folder_ / "runtime";
  fs::create_directory(runtime);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::string why;
  EXPECT_EQ(posix::PrivateRuntimeFolder("speaker-timer", why), runtime);
  EXPECT_FALSE(fs::exists(folder_ / "home"));
}

// Without XDG_RUNTIME_DIR: never a known name in /tmp that another user could make first, but a
// folder in the user's own cache, made for the user alone.
TEST_F(UserFoldersTest, WithoutXdgRuntimeDirTheUsersCacheFolderServes) {
  for (const char* runtime : {"", "/no/such/folder", "relative"}) {
    SCOPED_TRACE(runtime);
    if (runtime[0] != '\0') ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    std::string why;
    const fs::path expected = folder_ / "home" / ".cache" / "speaker-timer";
    EXPECT_EQ(posix::PrivateRuntimeFolder("speaker-timer", why), expected);
    EXPECT_EQ(fs::status(expected).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(why.empty());
  }
  ::setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
  std::string why;
  EXPECT_EQ(posix::PrivateRuntimeFolder("speaker-timer", why), folder_ / "cache" / "speaker-timer");
}

TEST_F(UserFoldersTest, AFolderOthersCanWriteIntoIsRefused) {
  const fs::path shared = folder_ / "home" / ".cache" / "speaker-timer";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all);
  std::string why;
  EXPECT_EQ(posix::PrivateRuntimeFolder("speaker-timer", why), fs::path());
  EXPECT_NE(why.find(shared.string()), std::string::npos) << why;

  // A file where the folder should be cannot serve either.
  fs::remove(shared);
  std::ofstream(shared.string()) << "in the way";
  why.clear();
  EXPECT_EQ(posix::PrivateRuntimeFolder("speaker-timer", why), fs::path());
  EXPECT_NE(why.find("cannot be made"), std::string::npos) << why;
}

}  // namespace
