#include "platform/qt/QtSound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <string>

#include "forms/Resources.h"
#include "forms/Runtime.h"
#include "forms/Sound.h"

namespace qtplatform {
namespace {

// Where the program looks for its sound library: an installed program in its library folder,
// one run from a build or portable folder beside itself. A program of the one kind never loads
// a library lying where only the other keeps it.
QString SoundLibraryPath() {
  const QString folder = QCoreApplication::applicationDirPath();
  const QString installed =
      folder + QStringLiteral("/" SPEAKER_TIMER_LIB_FROM_BIN "/") + kSoundLibraryFile;
  const bool isInstalled =
      QFileInfo(folder + QStringLiteral("/" SPEAKER_TIMER_DATA_FROM_BIN)).isDir();
  return isInstalled ? installed : folder + QStringLiteral("/") + kSoundLibraryFile;
}

}  // namespace

SoundPlayer::~SoundPlayer() {
  // The library stays loaded to the end: Qt may still hold objects of its making.
  if (release_ != nullptr) release_();
}

void SoundPlayer::StaySilent(std::string_view why) {
  if (saidSilent_) return;
  saidSilent_ = true;
  forms::app::LogEvent("No sound: " + std::string(why));
}

bool SoundPlayer::OpenSoundLibrary() {
  if (std::exchange(triedLoading_, true)) return play_ != nullptr;
  library_.setFileName(SoundLibraryPath());
  if (!library_.load()) {
    StaySilent("the sound library cannot be loaded: " + library_.errorString().toStdString());
    return false;
  }
  const auto play = reinterpret_cast<PlayPcmFunction>(library_.resolve(kPlayPcmName));
  const auto release = reinterpret_cast<ReleaseSoundFunction>(library_.resolve(kReleaseSoundName));
  if (play == nullptr || release == nullptr) {
    StaySilent(library_.fileName().toStdString() + " is not the program's sound library");
    return false;
  }
  play_ = play;
  release_ = release;
  return true;
}

void SoundPlayer::Play(std::string_view resourceName) {
  const std::optional<forms::PcmSound> sound = forms::DecodeWave(resources::Find(resourceName));
  if (!sound) {
    StaySilent(std::string(resourceName) + " is not a WAV file of 16-bit PCM");
    return;
  }
  if (!OpenSoundLibrary()) return;
  if (const char* why =
          play_(sound->samples.data(), sound->samples.size(), sound->sampleRate, sound->channels)) {
    StaySilent(std::string(why) + " (" + std::string(resourceName) + ")");
  }
}

}  // namespace qtplatform
