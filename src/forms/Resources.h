// Pictures and icons compiled into the program (tools/EmbedResources.cmake writes the table).
#pragma once

#include <span>
#include <string_view>

namespace resources {

// The bytes of the embedded file with this name, or an empty span if there is none.
std::span<const unsigned char> Find(std::string_view name);

}  // namespace resources
