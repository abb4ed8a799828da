#include "forms/Shell.h"

#include "forms/Platform.h"

namespace forms {

std::string FileUrl(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // A path with a drive ("C:/folder") becomes "file:///C:/folder", its colon kept.
  const bool drive = path.has_root_name();
  if (drive) url += '/';
  // The path's UTF-8 form, whatever narrow encoding the system uses for paths.
  const std::u8string text = path.generic_u8string();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<char>(text[i]);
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
