#include "forms/Sound.h"

#include "forms/Platform.h"

namespace forms {
namespace {

std::uint32_t Read32(std::span<const unsigned char> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const unsigned char> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool TagIs(std::span<const unsigned char> bytes, std::size_t at, std::string_view tag) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data() + at), 4) == tag;
}

constexpr std::uint16_t kPcmFormat = 1;

}  // namespace

void PlaySound(std::string_view resourceName) {
  GetPlatform().PlaySound(resourceName);
}

double PcmSound::Seconds() const {
  if (sampleRate <= 0 || channels <= 0) return 0;
  return static_cast<double>(samples.size()) / channels / sampleRate;
}

std::optional<PcmSound> DecodeWave(std::span<const unsigned char> bytes) {
  if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
    return std::nullopt;
  }
  std::optional<PcmSound> sound;
  // Chunks follow one another: a four-letter tag, a 32-bit size, the data and a pad byte when the
  // size is odd. "fmt " must come before "data"; other chunks are skipped.
  std::size_t at = 12;
  while (bytes.size() - at >= 8) {
    const std::uint32_t size = Read32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (size > bytes.size() - body) return std::nullopt;
    if (TagIs(bytes, at, "fmt ")) {
      if (size < 16 || Read16(bytes, body) != kPcmFormat || Read16(bytes, body + 14) != 16) {
        return std::nullopt;
      }
      sound = PcmSound{static_cast<int>(Read32(bytes, body + 4)), Read16(bytes, body + 2), {}};
      if (sound->channels == 0 || sound->sampleRate == 0) return std::nullopt;
    } else if (TagIs(bytes, at, "data")) {
      if (!sound) return std::nullopt;
      sound->samples.resize(size / 2);
      for (std::size_t i = 0; i < sound->samples.size(); ++i) {
        sound->samples[i] = static_cast<std::int16_t>(Read16(bytes, body + 2 * i));
      }
      return sound;
    }
    at = body + size + (size & 1);
    if (at > bytes.size()) break;
  }
  return std::nullopt;
}

}  // namespace forms
