#include "platform/win32/Win32GlobalKeys.h"

#include "forms/Runtime.h"

namespace win32 {
namespace {

// MOD_NOREPEAT, which older headers lack: a held chord counts once.
constexpr UINT kNoRepeat = 0x4000;

}  // namespace

GlobalKeys::~GlobalKeys() {
  for (const auto& [id, chord] : held_) UnregisterHotKey(owner_, id);
}

forms::GrabResult GlobalKeys::Grab(forms::KeyChord chord) {
  for (const auto& [id, held] : held_) {
    if (held == chord) return forms::GrabResult::Granted;
  }
  UINT modifiers = 0;
  if (forms::Includes(chord.modifiers, forms::KeyModifiers::Shift)) modifiers |= MOD_SHIFT;
  if (forms::Includes(chord.modifiers, forms::KeyModifiers::Control)) modifiers |= MOD_CONTROL;
  if (forms::Includes(chord.modifiers, forms::KeyModifiers::Alt)) modifiers |= MOD_ALT;
  // Letters and digits are their own virtual-key codes.
  UINT key = static_cast<unsigned char>(chord.key);
  if (chord.key == forms::kKeyArrowUp) key = VK_UP;
  if (chord.key == forms::kKeyArrowDown) key = VK_DOWN;
  const int id = nextId_++;
  if (RegisterHotKey(owner_, id, modifiers | kNoRepeat, key) ||
      RegisterHotKey(owner_, id, modifiers, key)) {
    held_[id] = chord;
    return forms::GrabResult::Granted;
  }
  return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? forms::GrabResult::Taken
                                                           : forms::GrabResult::Unavailable;
}

void GlobalKeys::Release(forms::KeyChord chord) {
  for (auto it = held_.begin(); it != held_.end(); ++it) {
    if (it->second == chord) {
      UnregisterHotKey(owner_, it->first);
      held_.erase(it);
      return;
    }
  }
}

void GlobalKeys::Pressed(WPARAM id) const {
  const auto it = held_.find(static_cast<int>(id));
  if (it == held_.end()) return;
  const forms::KeyChord chord = it->second;
  forms::Dispatch([chord] { forms::GlobalKeyPressed(chord); });
}

}  // namespace win32
