#include "settings/ProgramSettings.h"

#include <set>
#include <system_error>

#include "forms/Runtime.h"
#include "settings/NumberText.h"
#include "settings/SettingsFile.h"
#include "settings/SystemFiles.h"

namespace settings {
namespace {

// Each problem with the settings file is told once a run: the program reads and writes the file
// often, and the user needs to hear of it once.
void LogOnce(const std::string& line) {
  static std::set<std::string> told;
  if (told.insert(line).second) forms::app::LogEvent(line);
}

// A FIFO, a device or a folder in the file's place is neither read nor written: reading a FIFO
// would wait for ever, and the user put it there for a reason.
bool UsableAsSettingsFile(const std::filesystem::path& path) {
  if (KindOfFile(path) != FileKind::Other) return true;
  LogOnce(
      path.string() +
      " is not a regular file (a FIFO, a device, a folder or a loop of links): the settings are "
      "neither read from it nor written to it");
  return false;
}

}  // namespace

std::filesystem::path SettingsFolder() {
  const std::filesystem::path programFolder = forms::app::Path();
  std::error_code error;
  const auto besideProgram = std::filesystem::symlink_status(programFolder / kSettingsFile, error);
  if (std::filesystem::exists(besideProgram)) return programFolder;
  const std::filesystem::path userFolder = forms::app::UserSettingsFolder();
  if (!forms::app::InstalledDataFolder().empty() && !userFolder.empty()) return userFolder;
  return programFolder;
}

std::string ReadIni(std::string_view section, std::string_view key, std::string_view file) {
  const std::filesystem::path folder = SettingsFolder();
  if (!UsableAsSettingsFile(folder / file)) return std::string(kNotSet);
  return ReadIniAt(folder, section, key, file);
}

void WriteIni(std::string_view section, std::string_view key, std::string_view value,
              std::string_view file) {
  const std::filesystem::path folder = SettingsFolder();
  if (!UsableAsSettingsFile(folder / file)) return;
  constexpr std::string_view kNotRemembered = ": settings changed in this run are not remembered";
  if (!CreatePrivateFolder(folder)) {
    LogOnce("Cannot make the settings folder " + folder.string() + std::string(kNotRemembered));
  } else if (!WriteIniAt(folder, section, key, value, file)) {
    LogOnce("Cannot write the settings file " + (folder / file).string() +
            " (is it or its folder read-only?)" + std::string(kNotRemembered));
  }
}

std::optional<forms::OleColor> StoredDigitColor() {
  const std::string stored = ReadIni(kSettingsSection, kKeyDigitColor, kSettingsFile);
  if (stored == kNotSet) return std::nullopt;
  const auto color = ToStoredNumber(stored);
  if (!color) {
    forms::app::LogEvent("Ignoring the stored digit colour \"" + stored + "\": not a number");
    return std::nullopt;
  }
  return static_cast<forms::OleColor>(*color);
}

}  // namespace settings
