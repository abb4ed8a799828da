// The program's settings: SysSet.ini in the program's folder, section 配置.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "forms/Color.h"
#include "settings/SettingsFile.h"

namespace settings {

constexpr std::string_view kSettingsFile = "SysSet.ini";
constexpr std::string_view kSettingsSection = "配置";
constexpr std::string_view kKeyTalkLength = "默认时间";
constexpr std::string_view kKeyDigitColor = "颜色";

// Reads a value from `file` in the program's folder; "Null" when absent. Never fails.
std::string ReadIni(std::string_view section, std::string_view key, std::string_view file);
// Writes a value; a failure (for example a read-only folder) leaves one event-log line and is
// otherwise silent: the program goes on with the value it has.
void WriteIni(std::string_view section, std::string_view key, std::string_view value,
              std::string_view file);

// The stored digit colour; nullopt when none is stored or the stored text is not a number (that
// case also leaves an event-log line).
std::optional<forms::OleColor> StoredDigitColor();

}  // namespace settings
