#include "platform/posix/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "settings/SystemFiles.h"

namespace posix {
namespace {

// The variable's value when it is an absolute path; the XDG rules ignore a relative one.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::filesystem::path XdgFolder(const char* variable, const char* underHome) {
  std::filesystem::path folder = AbsoluteFromEnvironment(variable);
  if (!folder.empty()) return folder;
  const std::filesystem::path home = HomeFolder();
  return home.empty() ? home : home / underHome;
}

// A folder of this user's that no one else can write into.
bool OnlyTheUserCanWrite(const std::filesystem::path& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::filesystem::path HomeFolder() {
  std::filesystem::path home = AbsoluteFromEnvironment("HOME");
  if (!home.empty()) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

std::filesystem::path ConfigHome() {
  return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path PrivateRuntimeFolder(std::string_view program, std::string& why) {
  const std::filesystem::path runtime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
  struct stat info {};
  if (!runtime.empty() && ::stat(runtime.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return runtime;
  }
  const std::filesystem::path cache = XdgFolder("XDG_CACHE_HOME", ".cache");
  if (cache.empty()) {
    why = "XDG_RUNTIME_DIR names no folder and there is no home folder";
    return {};
  }
  const std::filesystem::path folder = cache / program;
  if (!settings::CreatePrivateFolder(folder)) {
    why = "XDG_RUNTIME_DIR names no folder and " + folder.string() + " cannot be made";
    return {};
  }
  if (!OnlyTheUserCanWrite(folder)) {
    why = "XDG_RUNTIME_DIR names no folder and others can write into " + folder.string();
    return {};
  }
  return folder;
}

}  // namespace posix
