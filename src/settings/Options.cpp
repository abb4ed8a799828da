#include "settings/Options.h"

#include <string>

#include "settings/NumberText.h"
#include "settings/ProgramSettings.h"

namespace settings {
namespace {

// Each option as a number, the form it has in the file.
struct OptionField {
  OptionKey key;
  int (*get)(const Options&);
  void (*set)(Options&, int);
};

constexpr OptionField kFields[] = {
    {kKeyOvertime, [](const Options& o) { return int{o.overtime}; },
     [](Options& o, int v) { o.overtime = v != 0; }},
    {kKeyEarlyWarning, [](const Options& o) { return o.earlyWarningMinutes; },
     [](Options& o, int v) { o.earlyWarningMinutes = v; }},
    {kKeyWarning, [](const Options& o) { return o.warningMinutes; },
     [](Options& o, int v) { o.warningMinutes = v; }},
    {kKeyCountUpReminder, [](const Options& o) { return int{o.countUpReminder}; },
     [](Options& o, int v) { o.countUpReminder = v != 0; }},
    {kKeyDigitPoints, [](const Options& o) { return o.digitPoints; },
     [](Options& o, int v) { o.digitPoints = v; }},
    {kKeyOutline, [](const Options& o) { return int{o.outline}; },
     [](Options& o, int v) { o.outline = v != 0; }},
    {kKeyScreen, [](const Options& o) { return o.screen; },
     [](Options& o, int v) { o.screen = v; }},
    {kKeyShortcuts, [](const Options& o) { return int{o.shortcuts}; },
     [](Options& o, int v) { o.shortcuts = v != 0; }},
    {kKeyChime, [](const Options& o) { return int{o.chime}; },
     [](Options& o, int v) { o.chime = v != 0; }},
    {kKeyRemote, [](const Options& o) { return int{o.remote}; },
     [](Options& o, int v) { o.remote = v != 0; }},
    {kKeyRemotePort, [](const Options& o) { return o.remotePort; },
     [](Options& o, int v) { o.remotePort = v; }},
};

}  // namespace

Options ReadOptions(ToldProblems& told) {
  Options options;
  for (const OptionField& field : kFields) {
    const std::string stored = ReadIni(told, kSettingsSection, field.key.key, kSettingsFile);
    if (stored == kNotSet) continue;
    const auto value = ToStoredNumber(stored);
    if (value && *value >= field.key.min && *value <= field.key.max) {
      field.set(options, *value);
    }
  }
  return options;
}

void WriteChangedOptions(ToldProblems& told, const Options& before, const Options& after) {
  for (const OptionField& field : kFields) {
    const int value = field.get(after);
    if (value == field.get(before)) continue;
    WriteIni(told, kSettingsSection, field.key.key, std::to_string(value), kSettingsFile);
  }
}

}  // namespace settings
