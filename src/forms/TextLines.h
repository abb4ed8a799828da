// Text of several lines as the core writes it: a line ends at "\n", which may come as "\r\n".
// A "\r" belongs to no line and ends none, so every backend measures and draws the same lines
// whether the text came with Windows or Unix line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The lines of `text`, without their line ends; an empty text is one empty line.
std::vector<std::string> SplitLines(std::string_view text);

// The same lines separated by "\n" alone, for a text service that breaks lines there.
std::string NewlineSeparated(std::string_view text);

}  // namespace forms
