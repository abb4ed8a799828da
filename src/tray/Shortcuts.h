// Keys for the whole desktop that give the tray menu's timer commands to a speaker whose hands
// stay on the presentation: Ctrl+Alt+P pauses and continues, Ctrl+Alt+H hides and shows the
// digits, Ctrl+Alt+S stops (with its question), Ctrl+Alt+Up and Ctrl+Alt+Down give a minute
// more or less. Held only while a timer window is loaded and the
// speaker's options ask for them, and given back as soon as either ends.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "forms/GlobalKeys.h"

namespace timer {
class TimerWindow;
}

namespace tray {

class TrayMenu;

constexpr forms::KeyModifiers kShortcutModifiers =
    forms::KeyModifiers::Control | forms::KeyModifiers::Alt;
constexpr forms::KeyChord kPauseKeys{kShortcutModifiers, 'P'};
constexpr forms::KeyChord kHideKeys{kShortcutModifiers, 'H'};
constexpr forms::KeyChord kStopKeys{kShortcutModifiers, 'S'};
constexpr forms::KeyChord kAddMinuteKeys{kShortcutModifiers, forms::kKeyArrowUp};
constexpr forms::KeyChord kTakeMinuteKeys{kShortcutModifiers, forms::kKeyArrowDown};

// The warning that names the chords another program holds, several separated by "、":
//   快捷键 Ctrl+Alt+P 已被其他程序占用,不能使用。
std::string TakenKeysMessage(const std::vector<forms::KeyChord>& taken);

class Shortcuts {
 public:
  explicit Shortcuts(TrayMenu& menu) : menu_(menu) {}
  ~Shortcuts();
  Shortcuts(const Shortcuts&) = delete;
  Shortcuts& operator=(const Shortcuts&) = delete;

  // Holds the keys while `running` (a loaded timer window; nullptr when none is) has the option
  // on, and gives them back otherwise. A chord another program holds is named in one warning
  // after the handler that asked for it, once per run, so the warning comes with a start or a
  // change of options and never in the middle of a talk; the other chords still work.
  void Follow(const timer::TimerWindow* running);

 private:
  void Run(void (TrayMenu::*command)());

  TrayMenu& menu_;
  bool held_ = false;
  // A command is running (the stop question is open): further presses wait for it to end.
  bool busy_ = false;
  std::set<forms::KeyChord> reported_;
};

}  // namespace tray
