// The one place where the core's UTF-8 text (and paths) becomes the system's UTF-16 and back.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace win32
