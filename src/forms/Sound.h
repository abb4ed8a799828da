// Short sounds from the program's resources: a chime now and then, never music.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace forms {

// Plays the WAV file of this resource name once, without waiting for it to end. A desktop without
// a sound device, or one that refuses, stays silent: sound is never worth an error.
void PlaySound(std::string_view resourceName);

// The samples of a WAV file of 16-bit PCM, channels interleaved.
struct PcmSound {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;

  // Seconds of sound, as a fraction.
  double Seconds() const;
};

// Reads a RIFF WAVE file of 16-bit PCM; nullopt for anything else (another encoding, a broken or
// cut file).
std::optional<PcmSound> DecodeWave(std::span<const unsigned char> bytes);

}  // namespace forms
