#include "tray/Shortcuts.h"

#include "forms/Runtime.h"
#include "forms/Translation.h"
#include "timer/TimerWindow.h"
#include "tray/TrayMenu.h"

namespace tray {
namespace {

struct Shortcut {
  forms::KeyChord keys;
  void (TrayMenu::*command)();
};
constexpr Shortcut kShortcuts[] = {
    {kPauseKeys, &TrayMenu::OnPauseClicked},
    {kHideKeys, &TrayMenu::OnHideClicked},
    {kStopKeys, &TrayMenu::OnStopClicked},
    {kAddMinuteKeys, &TrayMenu::OnAddMinuteClicked},
    {kTakeMinuteKeys, &TrayMenu::OnTakeMinuteClicked},
};

}  // namespace

std::string TakenKeysMessage(const std::vector<forms::KeyChord>& taken) {
  std::string names;
  for (const forms::KeyChord& chord : taken) {
    if (!names.empty()) names += forms::Tr("、");
    names += forms::ChordText(chord);
  }
  return forms::Tr("快捷键 {1} 已被其他程序占用,不能使用。", {names});
}

Shortcuts::~Shortcuts() {
  if (held_) forms::ReleaseGlobalKeys();
}

void Shortcuts::Follow(const timer::TimerWindow* running) {
  const bool wanted = running != nullptr && running->Options().shortcuts;
  if (wanted == held_) return;
  held_ = wanted;
  if (!wanted) {
    forms::ReleaseGlobalKeys();
    return;
  }
  std::vector<forms::KeyChord> newlyTaken;
  for (const Shortcut& shortcut : kShortcuts) {
    const forms::GrabResult result =
        forms::GrabGlobalKey(shortcut.keys, [this, command = shortcut.command] { Run(command); });
    // A desktop without such keys says why in the event log; the speaker has the tray menu.
    if (result == forms::GrabResult::Taken && reported_.insert(shortcut.keys).second) {
      newlyTaken.push_back(shortcut.keys);
    }
  }
  if (newlyTaken.empty()) return;
  forms::Defer([message = TakenKeysMessage(newlyTaken)] {
    forms::MsgBox(message, forms::MessageBoxKind::Warning, forms::Tr("提示"));
  });
}

void Shortcuts::Run(void (TrayMenu::*command)()) {
  if (busy_) return;
  busy_ = true;
  struct Done {
    bool& busy;
    ~Done() { busy = false; }
  } done{busy_};
  // The pause and hide items say what they will do to the timer in use, as when the menu opens;
  // the hide command goes by its item's caption.
  menu_.ShowTimerState();
  (menu_.*command)();
}

}  // namespace tray
