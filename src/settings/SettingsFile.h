// The settings file on disk: whole-file reads, atomic replacement, and the two routines through
// which the program reads and writes its settings.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// What ReadIniAt returns for a setting that is not there. Readers treat a result equal to it
// (exactly, case-sensitive) as absent, so a key holding this text counts as missing.
inline constexpr std::string_view kNotSet = "Null";

// Size of the read buffer, terminator included: values longer than kReadBufferSize - 1 bytes in
// the file's encoding come back cut.
inline constexpr std::size_t kReadBufferSize = 128;

// The whole content of the file, or nullopt when it is missing or cannot be read. Never creates
// anything.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes` so that readers see either the old or the new content:
// a temporary file is written and flushed in the same folder and then renamed over the target.
// An existing file's permission bits are kept, and a symbolic link stays a link: the file it points
// to is replaced, in its own folder. On failure returns false, removes the temporary file and
// leaves the old file untouched. After a replacement, the temporary files of earlier
// writers that were killed before their rename (and whose processes have ended) are removed.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads `key` of `section` from folder/fileName. Returns kNotSet when the file, section or key
// is missing; otherwise the stored value (at most kReadBufferSize - 1 bytes) without leading and
// trailing spaces (tabs are kept). Never fails and never creates the file.
std::string ReadIniAt(const std::filesystem::path& folder, std::string_view section,
                      std::string_view key, std::string_view fileName);

// Sets `key` of `section` to `value` in folder/fileName, creating the file, section and key as
// needed and keeping every other byte of the file. Returns false when nothing could be written
// (unwritable folder, unreadable file, text with no form in the file's encoding); the existing
// file is then untouched.
bool WriteIniAt(const std::filesystem::path& folder, std::string_view section, std::string_view key,
                std::string_view value, std::string_view fileName);

}  // namespace settings
