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

// Starts decoding the embedded picture with this name on a thread of its own; the next
// LoadPicture of it takes that result instead of decoding it again. Lets the first window's
// picture be decoded on another core while the program starts.
void DecodeAhead(std::string_view name);

}  // namespace resources
