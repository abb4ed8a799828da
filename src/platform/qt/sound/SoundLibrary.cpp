// The sound library: Qt Multimedia behind two plain functions (see QtSoundLibrary.h).
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>
#include <memory>
#include <type_traits>

#include "platform/qt/QtSoundLibrary.h"

namespace {

struct Player {
  // The sink reads the buffer, which reads the samples: declared last, it goes first.
  QByteArray samples;
  QBuffer buffer;
  std::unique_ptr<QAudioSink> sink;
};

std::unique_ptr<Player>& ThePlayer() {
  static std::unique_ptr<Player> player;
  return player;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const char* speaker_timer_play_pcm(
    const std::int16_t* samples, std::size_t count, int sampleRate, int channels) {
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return "no audio output device";
  QAudioFormat format;
  format.setSampleRate(sampleRate);
  format.setChannelCount(channels);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) return "the audio output cannot play the sound's format";

  std::unique_ptr<Player>& player = ThePlayer();
  if (player == nullptr) player = std::make_unique<Player>();
  if (player->sink) player->sink->stop();
  player->sink.reset();
  player->buffer.close();
  player->samples = QByteArray(reinterpret_cast<const char*>(samples),
                               static_cast<qsizetype>(count * sizeof(std::int16_t)));
  player->buffer.setData(player->samples);
  player->buffer.open(QIODevice::ReadOnly);
  player->sink = std::make_unique<QAudioSink>(device, format);
  // Once the buffer has been played out the sink idles: stop it, so the device is let go.
  QAudioSink* sink = player->sink.get();
  QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
    if (state == QAudio::IdleState) sink->stop();
  });
  sink->start(&player->buffer);
  return nullptr;
}

extern "C" __attribute__((visibility("default"))) void speaker_timer_release_sound() {
  std::unique_ptr<Player>& player = ThePlayer();
  if (player != nullptr && player->sink) player->sink->stop();
  player.reset();
}

static_assert(std::is_same_v<decltype(&speaker_timer_play_pcm), qtplatform::PlayPcmFunction>);
static_assert(
    std::is_same_v<decltype(&speaker_timer_release_sound), qtplatform::ReleaseSoundFunction>);
