// The user's folders on a POSIX desktop, after the XDG base directory rules: where settings and
// runtime files such as locks belong. Used by the desktop backends.
#pragma once

#include <filesystem>
#include <string_view>

namespace posix {

// $HOME, or the user's entry in the password database where HOME is unset or not absolute; empty
// when neither says.
std::filesystem::path HomeFolder();

// $XDG_CONFIG_HOME, or ~/.config where it is unset, empty or not absolute; empty without a home.
std::filesystem::path ConfigHome();

// A folder for `program`'s runtime files (a single-instance lock) that only this user can write:
// $XDG_RUNTIME_DIR; where that names no folder, ~/.cache/`program` (after $XDG_CACHE_HOME), made
// for the user alone. Never a folder at a known name in a shared place such as /tmp, where another
// user could make it first. Empty when there is no such folder; `why` then says what was wrong.
std::filesystem::path PrivateRuntimeFolder(std::string_view program, std::string& why);

}  // namespace posix
