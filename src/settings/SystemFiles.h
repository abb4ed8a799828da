// What the settings code needs from the operating system: reading and atomically replacing a
// file, and converting text to and from code page 936. src/platform/posix provides them on Linux;
// a build for another system brings its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

enum class FileReadStatus { Ok, Missing, Failed };

// Reads the whole file into `content`. Missing: there is no such file; Failed: anything else that
// kept it from being read (also a folder in place of the file).
FileReadStatus ReadFileBytes(const std::filesystem::path& path, std::string& content);

// Replaces the file at `path` with `bytes` so that readers see either the old or the new content
// (see SettingsFile.h).
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Converts UTF-8 to code page 936 (`toCodePage936`) or back. On an invalid or unconvertible
// sequence: nullopt when `replacement` is null; otherwise `replacement` stands for the character
// (as long as Utf8CharLength or GbkCharLength says) and the conversion goes on.
std::optional<std::string> ConvertCodePage936(std::string_view input, bool toCodePage936,
                                              const char* replacement);

}  // namespace settings
