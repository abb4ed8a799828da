// The entry points of the sound library (src/platform/qt/sound), which the program loads at its
// first sound: Qt Multimedia and the audio libraries below it cost start-up time and a few
// megabytes, and a talk may never chime.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qtplatform {

// Plays `count` interleaved 16-bit samples once on the default audio output, cutting a sound
// still playing. Returns null, or why there is silence ("no audio output device").
using PlayPcmFunction = const char* (*)(const std::int16_t* samples, std::size_t count,
                                        int sampleRate, int channels);
// Stops what plays and lets the audio output go; call it before the application object goes.
using ReleaseSoundFunction = void (*)();

inline constexpr char kPlayPcmName[] = "speaker_timer_play_pcm";
inline constexpr char kReleaseSoundName[] = "speaker_timer_release_sound";
// The library's file name, beside the program in a build or portable folder, and in
// SPEAKER_TIMER_LIB_FROM_BIN from an installed program's folder.
inline constexpr char kSoundLibraryFile[] = "speaker-timer-sound.so";

}  // namespace qtplatform
