// Reading the WAV files that the program plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/Resources.h"
#include "forms/Sound.h"
#include "timer/TimerWindow.h"

namespace {

using Bytes = std::vector<unsigned char>;

void Put32(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
void Put16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<unsigned char>(value));
  out.push_back(static_cast<unsigned char>(value >> 8));
}
void PutChunk(Bytes& out, const std::string& tag, const Bytes& body) {
  out.insert(out.end(), tag.begin(), tag.end());
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 == 1) out.push_back(0);
}
Bytes Format(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate,
             std::uint16_t bits) {
  Bytes body;
  Put16(body, encoding);
  Put16(body, channels);
  Put32(body, rate);
  Put32(body, rate * channels * bits / 8);
  Put16(body, static_cast<std::uint16_t>(channels * bits / 8));
  Put16(body, bits);
  return body;
}
// Samples 1, -2 and 32767, little-endian.
const Bytes kData = {0x01, 0x00, 0xFE, 0xFF, 0xFF, 0x7F};
// A RIFF WAVE file of these chunks.
Bytes Wave(const std::vector<std::pair<std::string, Bytes>>& chunks) {
  Bytes body = {'W', 'A', 'V', 'E'};
  for (const auto& [tag, chunk] : chunks) PutChunk(body, tag, chunk);
  Bytes file;
  PutChunk(file, "RIFF", body);
  return file;
}

TEST(SoundTest, ReadsSixteenBitPcmPastOtherChunks) {
  // A chunk of odd size before the samples is padded to an even length.
  const Bytes file =
      Wave({{"fmt ", Format(1, 2, 8000, 16)}, {"LIST", Bytes(3, 'x')}, {"data", kData}});
  const auto sound = forms::DecodeWave(file);
  ASSERT_TRUE(sound.has_value());
  EXPECT_EQ(sound->sampleRate, 8000);
  EXPECT_EQ(sound->channels, 2);
  EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{1, -2, 32767}));
}

TEST(SoundTest, RefusesWhatItCannotPlay) {
  Bytes cut = Wave({{"fmt ", Format(1, 1, 8000, 16)}, {"data", kData}});
  cut.erase(cut.end() - 2, cut.end());  // the data chunk says more than the file holds
  Bytes notRiff = Wave({{"fmt ", Format(1, 1, 8000, 16)}, {"data", kData}});
  notRiff[0] = 'X';
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"not RIFF", notRiff},
      {"floating point", Wave({{"fmt ", Format(3, 1, 8000, 32)}, {"data", kData}})},
      {"8-bit", Wave({{"fmt ", Format(1, 1, 8000, 8)}, {"data", kData}})},
      {"no channels", Wave({{"fmt ", Format(1, 0, 8000, 16)}, {"data", kData}})},
      {"samples before format", Wave({{"data", kData}, {"fmt ", Format(1, 1, 8000, 16)}})},
      {"no samples", Wave({{"fmt ", Format(1, 1, 8000, 16)}})},
      {"cut short", cut},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(forms::DecodeWave(c.file).has_value()) << c.name;
  }
}

TEST(SoundTest, TheChimeIsShortSoftAndSilentAtItsEnds) {
  const auto chime = forms::DecodeWave(resources::Find(timer::kChimeSound));
  ASSERT_TRUE(chime.has_value());
  EXPECT_EQ(chime->channels, 1);
  EXPECT_NEAR(chime->Seconds(), 0.6, 0.01);
  int peak = 0;
  for (const std::int16_t sample : chime->samples) peak = std::max(peak, std::abs(sample));
  // Loud enough to hear, far from the full scale of an alarm.
  EXPECT_GT(peak, 32767 / 4);
  EXPECT_LT(peak, 32767 / 2);
  // No click where it starts or ends.
  EXPECT_LT(std::abs(chime->samples.front()), 100);
  EXPECT_LT(std::abs(chime->samples.back()), 100);
}

}  // namespace
