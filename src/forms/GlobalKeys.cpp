#include "forms/GlobalKeys.h"

#include <map>
#include <utility>

#include "forms/Platform.h"

namespace forms {
namespace {

// The chords held and what each press runs. Never destroyed: a form that goes away during the
// program's exit may still give its keys back.
std::map<KeyChord, std::function<void()>>& Held() {
  static auto* held = new std::map<KeyChord, std::function<void()>>;
  return *held;
}

}  // namespace

std::string ChordText(KeyChord chord) {
  std::string text;
  if (Includes(chord.modifiers, KeyModifiers::Control)) text += "Ctrl+";
  if (Includes(chord.modifiers, KeyModifiers::Alt)) text += "Alt+";
  if (Includes(chord.modifiers, KeyModifiers::Shift)) text += "Shift+";
  if (chord.key == kKeyArrowUp) return text + "Up";
  if (chord.key == kKeyArrowDown) return text + "Down";
  return text + chord.key;
}

GrabResult GrabGlobalKey(KeyChord chord, std::function<void()> onPress) {
  if (auto held = Held().find(chord); held != Held().end()) {
    held->second = std::move(onPress);
    return GrabResult::Granted;
  }
  const GrabResult result = GetPlatform().GrabGlobalKey(chord);
  if (result == GrabResult::Granted) Held().emplace(chord, std::move(onPress));
  return result;
}

void ReleaseGlobalKeys() {
  for (const auto& [chord, onPress] : std::exchange(Held(), {})) {
    GetPlatform().ReleaseGlobalKey(chord);
  }
}

void GlobalKeyPressed(KeyChord chord) {
  const auto held = Held().find(chord);
  if (held == Held().end()) return;
  // A copy: the command may give the keys back (a stop) while it runs.
  const std::function<void()> onPress = held->second;
  if (onPress) onPress();
}

}  // namespace forms
