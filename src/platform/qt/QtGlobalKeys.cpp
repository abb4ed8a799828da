#include "platform/qt/QtGlobalKeys.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "forms/Runtime.h"
#include "platform/qt/QtDesktop.h"

namespace qtplatform {
namespace {

std::vector<xcb_window_t> RootWindows(xcb_connection_t* connection) {
  std::vector<xcb_window_t> roots;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem > 0;
       xcb_screen_next(&it)) {
    roots.push_back(it.data->root);
  }
  return roots;
}

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// The keyboard map as the server has it now.
class KeySymbols {
 public:
  explicit KeySymbols(xcb_connection_t* connection)
      : connection_(connection), symbols_(xcb_key_symbols_alloc(connection)) {}
  ~KeySymbols() {
    if (symbols_) xcb_key_symbols_free(symbols_);
  }
  KeySymbols(const KeySymbols&) = delete;
  KeySymbols& operator=(const KeySymbols&) = delete;

  // Every key that produces `keysym`.
  std::vector<xcb_keycode_t> KeysOf(xcb_keysym_t keysym) const {
    std::vector<xcb_keycode_t> keys;
    if (!symbols_) return keys;
    XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols_, keysym));
    for (const xcb_keycode_t* code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code) {
      keys.push_back(*code);
    }
    return keys;
  }

  // The modifier bits that the keys producing `keysym` set (Num Lock is usually Mod2, Alt Mod1);
  // `fallback` when no key does.
  std::uint16_t ModifierOf(xcb_keysym_t keysym, std::uint16_t fallback) const {
    const std::vector<xcb_keycode_t> keys = KeysOf(keysym);
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(xcb_get_modifier_mapping_reply(
        connection_, xcb_get_modifier_mapping(connection_), nullptr));
    if (!mapping || keys.empty()) return fallback;
    const xcb_keycode_t* table = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    std::uint16_t mask = 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
      for (int i = 0; i < perModifier; ++i) {
        const xcb_keycode_t code = table[modifier * perModifier + i];
        for (const xcb_keycode_t key : keys) {
          if (code != 0 && code == key) mask |= static_cast<std::uint16_t>(1u << modifier);
        }
      }
    }
    return mask != 0 ? mask : fallback;
  }

 private:
  xcb_connection_t* connection_;
  xcb_key_symbols_t* symbols_;
};

// Letters and digits have the keysyms of their lower-case ASCII codes.
xcb_keysym_t KeysymOf(char key) {
  if (key >= 'A' && key <= 'Z') return static_cast<xcb_keysym_t>(key - 'A' + XK_a);
  if (key == forms::kKeyArrowUp) return XK_Up;
  if (key == forms::kKeyArrowDown) return XK_Down;
  return static_cast<xcb_keysym_t>(static_cast<unsigned char>(key));
}

constexpr std::uint16_t kModifierBits = 0xFF;  // the state's higher bits are mouse buttons

}  // namespace

GlobalKeys::GlobalKeys() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalKeys::~GlobalKeys() {
  while (!grabs_.empty()) Release(grabs_.begin()->first);
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

forms::GrabResult GlobalKeys::Grab(forms::KeyChord chord) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) {
    if (!saidUnavailable_) {
      saidUnavailable_ = true;
      forms::app::LogEvent("Global shortcuts need the X11 platform (xcb); this desktop runs on \"" +
                           QGuiApplication::platformName().toStdString() + "\": they are off");
    }
    return forms::GrabResult::Unavailable;
  }
  const KeySymbols symbols(connection);
  const std::vector<xcb_keycode_t> keys = symbols.KeysOf(KeysymOf(chord.key));
  if (keys.empty()) {
    forms::app::LogEvent("No key on this keyboard types " + forms::ChordText({{}, chord.key}) +
                         ": " + forms::ChordText(chord) + " is off");
    return forms::GrabResult::Unavailable;
  }

  XGrab grab;
  grab.keycode = keys.front();
  if (forms::Includes(chord.modifiers, forms::KeyModifiers::Shift)) {
    grab.modifiers |= XCB_MOD_MASK_SHIFT;
  }
  if (forms::Includes(chord.modifiers, forms::KeyModifiers::Control)) {
    grab.modifiers |= XCB_MOD_MASK_CONTROL;
  }
  if (forms::Includes(chord.modifiers, forms::KeyModifiers::Alt)) {
    grab.modifiers |= symbols.ModifierOf(XK_Alt_L, XCB_MOD_MASK_1);
  }
  const std::uint16_t numLock = symbols.ModifierOf(XK_Num_Lock, 0);
  lockModifiers_ = static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock);
  for (const std::uint16_t locks :
       {std::uint16_t{0}, std::uint16_t{XCB_MOD_MASK_LOCK}, numLock, lockModifiers_}) {
    const auto variant = static_cast<std::uint16_t>(grab.modifiers | locks);
    if (std::find(grab.variants.begin(), grab.variants.end(), variant) == grab.variants.end()) {
      grab.variants.push_back(variant);
    }
  }

  // Every grab is sent first and checked after: one round trip for all of them. The keys are
  // reported against the root window whichever window has the focus, our own included.
  const std::vector<xcb_window_t> roots = RootWindows(connection);
  std::vector<xcb_void_cookie_t> cookies;
  for (const xcb_window_t root : roots) {
    for (const std::uint16_t variant : grab.variants) {
      cookies.push_back(xcb_grab_key_checked(connection, /*owner_events=*/0, root, variant,
                                             grab.keycode, XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC));
    }
  }
  bool taken = false;
  bool failed = false;
  for (const xcb_void_cookie_t cookie : cookies) {
    if (XcbReply<xcb_generic_error_t> error{xcb_request_check(connection, cookie)}) {
      failed = true;
      taken = taken || error->error_code == XCB_ACCESS;
    }
  }
  if (failed) {
    // Ungrabbing gives back only this client's grabs; another program's stay as they are.
    for (const xcb_window_t root : roots) {
      for (const std::uint16_t variant : grab.variants) {
        xcb_ungrab_key(connection, grab.keycode, root, variant);
      }
    }
    xcb_flush(connection);
    if (!taken) {
      forms::app::LogEvent("The X server refused the key grab of " + forms::ChordText(chord));
    }
    return taken ? forms::GrabResult::Taken : forms::GrabResult::Unavailable;
  }
  grabs_[chord] = grab;
  return forms::GrabResult::Granted;
}

void GlobalKeys::Release(forms::KeyChord chord) {
  const auto found = grabs_.find(chord);
  if (found == grabs_.end()) return;
  const XGrab grab = found->second;
  grabs_.erase(found);
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  for (const xcb_window_t root : RootWindows(connection)) {
    for (const std::uint16_t variant : grab.variants) {
      xcb_ungrab_key(connection, grab.keycode, root, variant);
    }
  }
  xcb_flush(connection);
}

bool GlobalKeys::nativeEventFilter(const QByteArray& eventType, void* message,
                                   qintptr* /*result*/) {
  if (grabs_.empty() || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const std::uint8_t type = event->response_type & 0x7F;  // the top bit marks a sent event
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  // A release has the layout of a press.
  const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
  if (key->event != key->root) return false;  // a key for one of our windows, not a grab
  if (type == XCB_KEY_RELEASE) {
    bool ours = false;
    for (auto& [chord, grab] : grabs_) {
      if (key->detail != grab.keycode) continue;
      grab.down = false;
      grab.releasedAt = key->time;
      ours = true;
    }
    return ours;
  }
  const auto modifiers = static_cast<std::uint16_t>(key->state & kModifierBits & ~lockModifiers_);
  for (auto& [chord, grab] : grabs_) {
    if (key->detail != grab.keycode || modifiers != grab.modifiers) continue;
    // Auto-repeat sends presses while the key stays down; without the server's detectable
    // auto-repeat each comes after a release with the same time.
    const bool repeat = grab.down || (grab.releasedAt != 0 && key->time == grab.releasedAt);
    grab.down = true;
    if (!repeat) {
      // The command may open a modal window: it runs from the event loop, not inside the X
      // event's handling.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [pressed = chord] { forms::Dispatch([pressed] { forms::GlobalKeyPressed(pressed); }); },
          Qt::QueuedConnection);
    }
    return true;
  }
  return false;
}

}  // namespace qtplatform
