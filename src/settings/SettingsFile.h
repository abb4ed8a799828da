// The settings file on disk: whole-file reads, atomic replacement, and the two routines through
// which the program reads and writes its settings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "settings/SystemFiles.h"

namespace settings {

// What ReadIniAt returns for a setting that is not there. Readers treat a result equal to it
// (exactly, case-sensitive) as absent, so a key holding this text counts as missing.
inline constexpr std::string_view kNotSet = "Null";

// Size of the read buffer, terminator included: values longer than kReadBufferSize - 1 bytes in
// the file's encoding come back cut.
inline constexpr std::size_t kReadBufferSize = 128;

// The whole content of the file, or nullopt when it is missing or cannot be read. Never creates
// anything.
std::optional<std::string> ReadWholeFile(const std::string& path);

// ReplaceFileAtomically, the atomic replacement of a whole file, is declared in SystemFiles.h.

// Reads `key` of `section` from folder/fileName. Returns kNotSet when the file, section or key
// is missing; otherwise the stored value (at most kReadBufferSize - 1 bytes) without leading and
// trailing spaces (tabs are kept). Never fails and never creates the file.
std::string ReadIniAt(const std::string& folder, std::string_view section, std::string_view key,
                      std::string_view fileName);

// Sets `key` of `section` to `value` in folder/fileName, creating the file, section and key as
// needed and keeping every other byte of the file. Returns false when nothing could be written
// (unwritable folder or file, unreadable file, text with no form in the file's encoding), and
// then says why in `error` when given; the existing file is then untouched.
bool WriteIniAt(const std::string& folder, std::string_view section, std::string_view key,
                std::string_view value, std::string_view fileName, WriteError* error = nullptr);

}  // namespace settings
