#include "forms/Shell.h"

#include "forms/FilePath.h"
#include "forms/Platform.h"

namespace forms {

std::string FileUrl(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // A path with a drive ("C:\\folder") becomes "file:///C:/folder", its colon kept.
  const bool windowsPaths = kPathSeparator == '\\';
  const bool drive = windowsPaths && path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (drive) url += '/';
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = windowsPaths && path[i] == '\\' ? '/' : path[i];
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~' || byte == '/' || (drive && i == 1 && byte == ':');
    if (plain) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0xF];
    }
  }
  return url;
}

bool ShellOpen(std::string_view url) {
  return GetPlatform().OpenUrl(url);
}

}  // namespace forms
