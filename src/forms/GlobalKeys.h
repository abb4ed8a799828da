// Keys for the whole desktop: a key chord that reaches the program whichever window has the
// keyboard, for as long as the program holds it.
#pragma once

#include <compare>
#include <functional>
#include <string>

namespace forms {

// The modifier keys of a chord, combined with |.
enum class KeyModifiers : unsigned { None = 0, Shift = 1, Control = 2, Alt = 4 };
constexpr KeyModifiers operator|(KeyModifiers a, KeyModifiers b) {
  return static_cast<KeyModifiers>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool Includes(KeyModifiers set, KeyModifiers modifier) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(modifier)) != 0;
}

// The arrow keys, as a chord's key.
constexpr char kKeyArrowUp = 1;
constexpr char kKeyArrowDown = 2;

// Modifiers held down with one letter key ('A' to 'Z'), digit key ('0' to '9') or arrow key.
struct KeyChord {
  KeyModifiers modifiers = KeyModifiers::None;
  char key = 0;

  auto operator<=>(const KeyChord&) const = default;
};

// How a person reads the chord: "Ctrl+Alt+P", "Ctrl+Alt+Up".
std::string ChordText(KeyChord chord);

enum class GrabResult {
  Granted,      // presses of the chord now reach the program
  Taken,        // another program holds the chord
  Unavailable,  // this desktop offers no keys for the whole desktop
};

// Asks the desktop for `chord`. Once granted, each press runs `onPress` until ReleaseGlobalKeys;
// asking again for a chord already held only replaces its handler.
GrabResult GrabGlobalKey(KeyChord chord, std::function<void()> onPress);
// Gives every chord held back to the desktop.
void ReleaseGlobalKeys();

// Called by the backend, inside forms::Dispatch: a chord held was pressed. A press that arrives
// after the chord was given back is dropped.
void GlobalKeyPressed(KeyChord chord);

}  // namespace forms
