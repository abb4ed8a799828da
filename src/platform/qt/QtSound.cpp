#include "platform/qt/QtSound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <string>

#include "forms/Resources.h"
#include "forms/Runtime.h"
#include "forms/Sound.h"

namespace qtplatform {

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() {
  if (sink_) sink_->stop();
}

void SoundPlayer::StaySilent(std::string_view why) {
  if (saidSilent_) return;
  saidSilent_ = true;
  forms::app::LogEvent("No sound: " + std::string(why));
}

void SoundPlayer::Play(std::string_view resourceName) {
  const std::optional<forms::PcmSound> sound = forms::DecodeWave(resources::Find(resourceName));
  if (!sound) {
    StaySilent(std::string(resourceName) + " is not a WAV file of 16-bit PCM");
    return;
  }
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) {
    StaySilent("no audio output device");
    return;
  }
  QAudioFormat format;
  format.setSampleRate(sound->sampleRate);
  format.setChannelCount(sound->channels);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) {
    StaySilent("the audio output cannot play " + std::string(resourceName));
    return;
  }

  if (sink_) sink_->stop();
  buffer_.close();
  samples_ = QByteArray(reinterpret_cast<const char*>(sound->samples.data()),
                        static_cast<qsizetype>(sound->samples.size() * sizeof(std::int16_t)));
  buffer_.setData(samples_);
  buffer_.open(QIODevice::ReadOnly);
  sink_ = std::make_unique<QAudioSink>(device, format);
  // Once the buffer has been played out the sink idles: stop it, so the device is let go.
  QAudioSink* sink = sink_.get();
  QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
    if (state == QAudio::IdleState) sink->stop();
  });
  sink->start(&buffer_);
}

}  // namespace qtplatform
