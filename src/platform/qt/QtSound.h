// Short sounds on the Qt desktop.
//
// Implemented features:
//  [X] WAV resources of 16-bit PCM (decoded by the core) played once through Qt Multimedia, a
//      QAudioSink on the default output reading a buffer; the audio objects are made at the first
//      sound, so start-up pays for nothing but the library.
//  [X] No output device, or one that cannot take the sound's format: silence, said once on
//      standard error.
//  [ ] Sounds over one another: a new sound cuts the one still playing.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <memory>
#include <string_view>

class QAudioSink;

namespace qtplatform {

class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  void Play(std::string_view resourceName);

 private:
  void StaySilent(std::string_view why);

  std::unique_ptr<QAudioSink> sink_;
  QByteArray samples_;
  QBuffer buffer_;
  bool saidSilent_ = false;
};

}  // namespace qtplatform
