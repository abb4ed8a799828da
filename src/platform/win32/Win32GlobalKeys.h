// Keys for the whole desktop on Windows.
//
// Implemented features:
//  [X] RegisterHotKey on the program window, without auto-repeat where the system knows
//      MOD_NOREPEAT (Windows 7 and later), plainly where it does not.
//  [X] A chord another program holds is refused as taken; other failures as unavailable.
//  [X] Presses (WM_HOTKEY) reported to the core from the program window.
#pragma once

#include <windows.h>

#include <map>

#include "forms/GlobalKeys.h"

namespace win32 {

class GlobalKeys {
 public:
  // The chords' presses come to `owner` as WM_HOTKEY.
  explicit GlobalKeys(HWND owner) : owner_(owner) {}
  ~GlobalKeys();
  GlobalKeys(const GlobalKeys&) = delete;
  GlobalKeys& operator=(const GlobalKeys&) = delete;

  forms::GrabResult Grab(forms::KeyChord chord);
  void Release(forms::KeyChord chord);
  // Tells the core of the press a WM_HOTKEY with this wParam reports.
  void Pressed(WPARAM id) const;

 private:
  HWND owner_;
  std::map<int, forms::KeyChord> held_;
  int nextId_ = 1;
};

}  // namespace win32
