#include "settings/ProgramSettings.h"

#include "forms/Runtime.h"
#include "settings/NumberText.h"
#include "settings/SettingsFile.h"

namespace settings {

std::string ReadIni(std::string_view section, std::string_view key, std::string_view file) {
  return ReadIniAt(forms::app::Path(), section, key, file);
}

void WriteIni(std::string_view section, std::string_view key, std::string_view value,
              std::string_view file) {
  if (!WriteIniAt(forms::app::Path(), section, key, value, file)) {
    forms::app::LogEvent("SysSet.ini could not be written; the setting is not remembered");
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
