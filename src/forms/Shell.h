// Opening documents and web pages with the desktop's default program.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// The file URL of an absolute UTF-8 path: "file://" and the path with "/" separators, every byte
// other than letters, digits, "-", ".", "_", "~" and "/" percent-encoded ("a b#" -> "a%20b%23").
std::string FileUrl(std::string_view path);

// Asks the desktop to open `url` (file, http or https) with its default program, as the shell's
// "Open" verb does. The program passes only addresses it made itself, never text from the user.
// Returns false if the desktop refused at once; a page that fails to load later goes unnoticed.
bool ShellOpen(std::string_view url);

}  // namespace forms
