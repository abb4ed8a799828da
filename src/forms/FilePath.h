// Paths as the core holds them: UTF-8 text with the system's own separator. Every file name the
// system allows has a UTF-8 form, and the core needs no file-system library to carry them (on
// Windows the standard one brings the whole locale machinery into the program).
#pragma once

#include <string>
#include <string_view>

namespace forms {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// `folder` and `name` with one separator between them ("/a" + "b" -> "/a/b", "C:\\a\\" + "b" ->
// "C:\\a\\b"); `name` alone when `folder` is empty.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace forms
