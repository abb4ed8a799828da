// Pictures and icons compiled into the program (tools/EmbedResources.cmake writes the table).
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "forms/Bitmap.h"

namespace resources {

// The bytes of the embedded file with this name, or an empty span if there is none.
std::span<const unsigned char> Find(std::string_view name);

// The embedded picture with this name ("signboard.png"), decoded, with its drawing at twice the
// size ("signboard@2x.png") as its DoubleSize when there is one of exactly that size. An empty
// bitmap when there is no such picture.
std::shared_ptr<const forms::Bitmap> LoadPicture(std::string_view name);

}  // namespace resources
