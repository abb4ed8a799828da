// What the settings code needs from the operating system: what kind of file a path names,
// reading and atomically replacing a file, making a private folder, and converting text to and
// from code page 936. src/platform/posix provides them on Linux; a build for another system brings
// its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// What a path names, following symbolic links: nothing (also a link to nothing), a regular file,
// something else (a folder, a FIFO, a device, a socket, a loop of links), or Unknown when the
// system will not say (no permission to look into a folder on the way, for example).
enum class FileKind { Missing, RegularFile, Other, Unknown };
FileKind KindOfFile(const std::filesystem::path& path);

enum class FileReadStatus { Ok, Missing, Failed };

// Reads the whole file into `content`. Missing: there is no such file; Failed: anything else that
// kept it from being read. Only a regular file is opened: a FIFO would keep the reader waiting for
// a writer, and a device may act on being opened, so those (and folders) are Failed at once.
FileReadStatus ReadFileBytes(const std::filesystem::path& path, std::string& content);

// Replaces the file at `path` with `bytes` so that readers see either the old or the new content
// (see SettingsFile.h). A symbolic link stays a link: the file it points to is replaced, in that
// file's folder, and created there when it does not exist yet. Refuses a path that names anything
// but a regular file or nothing.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Makes `folder` and any missing folders above it, each readable and writable by the user alone;
// true when `folder` is a folder afterwards (also when it was one already).
bool CreatePrivateFolder(const std::filesystem::path& folder);

// Converts UTF-8 to code page 936 (`toCodePage936`) or back. On an invalid or unconvertible
// sequence: nullopt when `replacement` is null; otherwise `replacement` stands for the character
// (as long as Utf8CharLength or GbkCharLength says) and the conversion goes on.
std::optional<std::string> ConvertCodePage936(std::string_view input, bool toCodePage936,
                                              const char* replacement);

}  // namespace settings
