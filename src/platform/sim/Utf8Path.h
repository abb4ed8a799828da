// A path the tests make with the standard library, as the program holds paths: UTF-8 text.
#pragma once

#include <filesystem>
#include <string>

namespace sim {

inline std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace sim
