// Keys for the whole desktop on the Qt desktop.
//
// Implemented features:
//  [X] X11 (Qt's xcb platform, also under XWayland): a passive key grab on each root window
//      through the X connection Qt already has, for the chord with and without Num Lock and
//      Caps Lock, so the locks do not matter.
//  [X] A chord another client holds (BadAccess for any of those grabs) is refused as taken, and
//      the grabs of it that did succeed are given back.
//  [X] Presses reported to the core from the event loop, after the X event has been handled; the
//      auto-repeat of a chord held down is not a new press.
//  [ ] Other platforms (a Wayland-native Qt platform cannot grab keys, nor can offscreen): every
//      chord is refused as unavailable, said once on standard error. Under XWayland the grabs
//      only see keys while an X11 window has the focus.
//  [ ] A keyboard map changed while a chord is held: the chord keeps the key it was grabbed on.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <map>
#include <vector>

#include "forms/GlobalKeys.h"

namespace qtplatform {

class GlobalKeys final : public QAbstractNativeEventFilter {
 public:
  GlobalKeys();
  ~GlobalKeys() override;
  GlobalKeys(const GlobalKeys&) = delete;
  GlobalKeys& operator=(const GlobalKeys&) = delete;

  forms::GrabResult Grab(forms::KeyChord chord);
  void Release(forms::KeyChord chord);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  // One chord as the X server knows it.
  struct XGrab {
    std::uint8_t keycode = 0;
    std::uint16_t modifiers = 0;
    // The modifier sets grabbed: `modifiers` with and without the locks.
    std::vector<std::uint16_t> variants;
    // Set while the key is down, so that its auto-repeat is not taken for new presses.
    bool down = false;
    std::uint32_t releasedAt = 0;
  };

  std::map<forms::KeyChord, XGrab> grabs_;
  // The lock modifiers, left out when a press is matched.
  std::uint16_t lockModifiers_ = 0;
  bool saidUnavailable_ = false;
};

}  // namespace qtplatform
