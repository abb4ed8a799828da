// The program's settings: SysSet.ini, section 配置, in the folder SettingsFolder names.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "forms/Color.h"
#include "settings/SettingsFile.h"

namespace settings {

constexpr std::string_view kSettingsFile = "SysSet.ini";
constexpr std::string_view kSettingsSection = "配置";
constexpr std::string_view kKeyTalkLength = "默认时间";
constexpr std::string_view kKeyDigitColor = "颜色";
// The language of the program's texts ("zh", "en"); absent or empty: the system's.
constexpr std::string_view kKeyLanguage = "语言";

// Where SysSet.ini is kept, decided afresh on every access:
// - beside the executable when something named SysSet.ini is there (a file, or a link to one): a
//   portable copy keeps its settings with it;
// - otherwise, for an installed copy, in the user's settings folder (UserSettingsFolder);
// - otherwise (a build folder, a folder of its own) beside the executable, where the first write
//   creates it.
std::string SettingsFolder();

// The file an installer leaves beside the program to say that it put this copy there, where the
// installed layout has no folder of its own to tell it by: on Windows the installer (the MSI,
// packaging/windows/) puts the exe, its pages and this file into one folder, while a portable
// copy unpacked from the zip has the same files but this one.
constexpr std::string_view kInstalledMarker = "installed.txt";

// The data folder of a copy whose installer marked it so: `programFolder` itself (its pages lie
// beside the program) when kInstalledMarker is a file there (or a link to one); empty otherwise.
std::string MarkedInstallationFolder(const std::string& programFolder);

// Which problems with the settings file a run has told: the program reads and writes the file
// often, and the user needs to hear of each problem once. The program keeps one for its run.
class ToldProblems {
 public:
  // Puts `line` in the event log, unless it is there already.
  void LogOnce(const std::string& line);
  // True the first time only: a failed write is told in a message box once a run.
  bool FirstBox();

 private:
  std::set<std::string> logged_;
  bool boxShown_ = false;
};

// Reads a value from `file` in the settings folder; "Null" when absent. Never fails.
std::string ReadIni(ToldProblems& told, std::string_view section, std::string_view key,
                    std::string_view file);
// Writes a value, creating the settings folder first if need be. A failure (a read-only file or
// folder, a full disk, for example) is said once in the event log, and the first failure of a run
// also in a message box naming the file and the reason; the program goes on with the value it has.
void WriteIni(ToldProblems& told, std::string_view section, std::string_view key,
              std::string_view value, std::string_view file);

// The stored language choice; empty when there is none (kNotSet).
std::string StoredLanguage(ToldProblems& told);

// The stored digit colour; nullopt when none is stored or the stored text is not a number (that
// case also leaves an event-log line).
std::optional<forms::OleColor> StoredDigitColor(ToldProblems& told);

}  // namespace settings
