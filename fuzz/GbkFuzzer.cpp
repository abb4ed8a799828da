// Any bytes through the code page 936 conversions: nothing crashes; text that converts one way
// converts back to the same text; the lossy conversions give valid UTF-8 and agree with the
// strict ones where those succeed; character lengths step through the text without overrun.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "settings/Gbk.h"

namespace {

using fuzz::Printable;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto what = [&] { return "bytes " + Printable(bytes); };

  // The bytes as code page 936.
  const std::optional<std::string> fromGbk = settings::GbkToUtf8(bytes);
  const std::string lossy = settings::GbkToUtf8Lossy(bytes);
  FUZZ_CHECK(settings::IsValidUtf8(lossy), "lossy conversion gives UTF-8", what());
  if (fromGbk) {
    FUZZ_CHECK(settings::IsValidUtf8(*fromGbk), "conversion gives UTF-8", what());
    FUZZ_CHECK(lossy == *fromGbk, "lossy and strict conversion agree on valid text", what());
    FUZZ_CHECK(settings::Utf8ToGbk(*fromGbk) == bytes, "code page 936 text converts back unchanged",
               what() + "\nas UTF-8 " + Printable(*fromGbk));
  } else {
    FUZZ_CHECK(lossy.find("\uFFFD") != std::string::npos, "lossy conversion marks what it replaced",
               what());
  }

  // The bytes as UTF-8.
  const bool validUtf8 = settings::IsValidUtf8(bytes);
  const std::string sanitized = settings::SanitizeUtf8(bytes);
  FUZZ_CHECK(settings::IsValidUtf8(sanitized), "sanitising gives UTF-8", what());
  FUZZ_CHECK(!validUtf8 || sanitized == bytes, "valid UTF-8 is left as it is", what());
  if (const std::optional<std::string> toGbk = settings::Utf8ToGbk(bytes)) {
    FUZZ_CHECK(validUtf8, "only valid UTF-8 converts", what());
    FUZZ_CHECK(settings::GbkToUtf8(*toGbk) == bytes,
               "text in code page 936 converts back unchanged",
               what() + "\nas code page 936 " + Printable(*toGbk));
  }

  // Stepping by character never lands past the end, and always moves.
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t length = settings::GbkCharLength(bytes, pos);
    FUZZ_CHECK(length >= 1 && length <= 2 && pos + length <= bytes.size(), "code page 936 steps",
               what());
    pos += length;
  }
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < bytes.size(); ++characters) {
    const std::size_t length = settings::Utf8CharLength(bytes, pos);
    FUZZ_CHECK(length >= 1 && length <= 4 && pos + length <= bytes.size(), "UTF-8 steps", what());
    pos += length;
  }
  FUZZ_CHECK(settings::GbkCharLength(bytes, bytes.size()) == 0 &&
                 settings::Utf8CharLength(bytes, bytes.size()) == 0,
             "no character starts at the end", what());
  if (validUtf8) {
    std::size_t leads = 0;
    for (const char c : bytes) leads += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    FUZZ_CHECK(characters == leads, "in valid UTF-8 each step is one whole character", what());
  }
  return 0;
}
