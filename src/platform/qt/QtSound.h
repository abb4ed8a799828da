// Short sounds on the Qt desktop.
//
// Implemented features:
//  [X] WAV resources of 16-bit PCM (decoded by the core) played once through Qt Multimedia, a
//      QAudioSink on the default output reading a buffer. Qt Multimedia sits in the program's
//      sound library (QtSoundLibrary.h), loaded at the first sound, so start-up pays nothing.
//  [X] No output device, one that cannot take the sound's format, or no sound library: silence,
//      said once on standard error.
//  [ ] Sounds over one another: a new sound cuts the one still playing.
#pragma once

#include <QLibrary>
#include <string_view>

#include "platform/qt/QtSoundLibrary.h"

namespace qtplatform {

class SoundPlayer {
 public:
  SoundPlayer() = default;
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  void Play(std::string_view resourceName);

 private:
  // Loads the sound library once; says whether it can play.
  bool OpenSoundLibrary();
  void StaySilent(std::string_view why);

  QLibrary library_;
  bool triedLoading_ = false;
  PlayPcmFunction play_ = nullptr;
  ReleaseSoundFunction release_ = nullptr;
  bool saidSilent_ = false;
};

}  // namespace qtplatform
