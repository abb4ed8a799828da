// Start-up, the program-wide timer mode and the settings file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// Which timer window the tray commands act on: 0 none started yet, 1 countdown (countdownWindow),
// 2 count-up (countUpWindow). Never reset.
extern std::int16_t TimerMode;

constexpr std::string_view kSettingsFile = "SysSet.ini";
constexpr std::string_view kSettingsSection = "配置";
constexpr std::string_view kKeyTalkLength = "默认时间";
constexpr std::string_view kKeyDigitColor = "颜色";
// What ReadIni returns for a setting that is not there.
constexpr std::string_view kNotSet = "Null";

// Reads a value from `file` in the program's folder; "Null" when absent. Never fails.
std::string ReadIni(std::string_view section, std::string_view key, std::string_view file);
// Writes a value; a failure (for example a read-only folder) is silent on purpose.
void WriteIni(std::string_view section, std::string_view key, std::string_view value,
              std::string_view file);

// The program's entry: refuses a second instance, loads the tray host, shows the setup window.
void Main();

// Discards every form and resets TimerMode, so a test starts from a fresh program.
void ResetProgram();

}  // namespace app
