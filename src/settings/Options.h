// The speaker's options, kept beside the other settings in SysSet.ini. Every option is off by
// default, and with every option off the program behaves as it always has.
#pragma once

#include <string_view>

namespace settings {

class ToldProblems;

constexpr int kDefaultDigitPoints = 42;

struct Options {
  // Countdown: after 00:00 the digits stay and count the overtime, in red.
  bool overtime = false;
  // Countdown: orange digits while at most this many minutes are left (0: never).
  int earlyWarningMinutes = 0;
  // Countdown: red digits while at most this many minutes are left (0: never).
  int warningMinutes = 0;
  // Count-up: the reminder rises once when the count reaches the entered length.
  bool countUpReminder = false;
  // The digits' size in points.
  int digitPoints = kDefaultDigitPoints;
  // A thin outline in a contrasting colour around the digits.
  bool outline = false;
  // The screen that holds the digits and the reminder; 0 is the primary screen.
  int screen = 0;
  // Global shortcuts while a timer runs.
  bool shortcuts = false;
  // A short chime when the reminder rises.
  bool chime = false;
  // The phone links: a web server on this port of every address shows the time and takes
  // commands (read at start-up).
  bool remote = false;
  int remotePort = 8765;

  bool operator==(const Options&) const = default;
};

// How one option is kept in the file: its key and the range of values it accepts.
struct OptionKey {
  std::string_view key;
  int min = 0;
  int max = 1;
};
constexpr OptionKey kKeyOvertime{"超时计时"};
constexpr OptionKey kKeyEarlyWarning{"预警分钟", 0, 32767};
constexpr OptionKey kKeyWarning{"警告分钟", 0, 32767};
constexpr OptionKey kKeyCountUpReminder{"正计时提醒"};
constexpr OptionKey kKeyDigitPoints{"字号", 12, 400};
constexpr OptionKey kKeyOutline{"描边"};
constexpr OptionKey kKeyScreen{"显示器", 0, 32767};
constexpr OptionKey kKeyShortcuts{"快捷键"};
constexpr OptionKey kKeyChime{"提示音"};
constexpr OptionKey kKeyRemote{"远程"};
constexpr OptionKey kKeyRemotePort{"远程端口", 1, 65535};
// The phone links' tokens (not options: texts the program makes; see remote/Tokens.h).
constexpr std::string_view kKeyRemoteViewToken = "远程查看令牌";
constexpr std::string_view kKeyRemoteControlToken = "远程控制令牌";

// The options stored in SysSet.ini; a missing key, a value that is not a number or one out of its
// range reads as the default. Never writes the file.
Options ReadOptions(ToldProblems& told);

// Stores the options that differ between `before` and `after`, and nothing else.
void WriteChangedOptions(ToldProblems& told, const Options& before, const Options& after);

}  // namespace settings
