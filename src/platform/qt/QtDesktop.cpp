#include "platform/qt/QtDesktop.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

namespace qtplatform {

xcb_connection_t* X11Connection() {
  if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

namespace {

// Per native window: a window made anew (new flags can make one) gets a new id and is read again.
// The few ids of windows that are gone stay behind; a talk makes a handful.
std::unordered_map<std::uint32_t, std::uint32_t>& KnownEventMasks() {
  static std::unordered_map<std::uint32_t, std::uint32_t> masks;
  return masks;
}

}  // namespace

std::uint32_t ListenedEvents(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return 0;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto known = KnownEventMasks().find(id);
  if (known != KnownEventMasks().end()) return known->second;
  const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id),
                                      nullptr),
      &std::free);
  if (attributes == nullptr) return 0;
  KnownEventMasks()[id] = attributes->your_event_mask;
  return attributes->your_event_mask;
}

void SetListenedEvents(QWidget& window, std::uint32_t mask) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
  KnownEventMasks()[id] = mask;
}

namespace {

// The number of the X11 screen Qt's connection opened, from DISPLAY (":0.1" is screen 1).
int DefaultScreenNumber() {
  const QByteArray display = qgetenv("DISPLAY");
  const int dot = display.lastIndexOf('.');
  const int colon = display.lastIndexOf(':');
  return dot > colon && colon >= 0 ? std::atoi(display.constData() + dot + 1) : 0;
}

// The replies xcb hands over are the caller's to free.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <class Reply>
Owned<Reply> Own(Reply* reply) {
  return Owned<Reply>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
  const auto reply = Own(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
      nullptr));
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

const xcb_screen_t* DefaultScreen(xcb_connection_t* connection) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int n = DefaultScreenNumber(); n > 0 && screens.rem > 0; --n) xcb_screen_next(&screens);
  return screens.rem > 0 ? screens.data : nullptr;
}

bool X11CompositingManagerRuns(xcb_connection_t* connection) {
  const xcb_atom_t selection =
      Atom(connection, "_NET_WM_CM_S" + std::to_string(DefaultScreenNumber()));
  if (selection == XCB_ATOM_NONE) return false;
  const auto owner = Own(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection), nullptr));
  return owner != nullptr && owner->owner != XCB_NONE;
}

// One window-valued property of `window`; XCB_NONE when it has none.
xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name) {
  const auto reply = Own(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, name, XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (reply == nullptr || xcb_get_property_value_length(reply.get()) < 4) return XCB_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// The name the running window manager gives itself (_NET_WM_NAME of its check window).
std::string WindowManagerName(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
  const xcb_window_t manager = WindowProperty(connection, root, check);
  if (manager == XCB_NONE) return {};
  const auto reply = Own(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, manager, Atom(connection, "_NET_WM_NAME"),
                       Atom(connection, "UTF8_STRING"), 0, 64),
      nullptr));
  if (reply == nullptr) return {};
  const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(text, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

}  // namespace

bool CompositorBlendsWindows() {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return true;
  xcb_connection_t* connection = X11Connection();
  return connection != nullptr && X11CompositingManagerRuns(connection);
}

void OfferOnlyCloseButton(QWindow& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  const xcb_screen_t* screen = DefaultScreen(connection);
  // openbox draws the minimise button on every normal, dialog and utility window: it reads only
  // the move and resize bits of the Motif functions, on purpose. Its toolbar type is the one
  // that keeps title and close button and drops minimise and maximise. Elsewhere the window keeps
  // the type Qt gave it, whose hints those window managers honour.
  if (screen == nullptr || WindowManagerName(connection, screen->root) != "Openbox") return;
  const xcb_atom_t toolbar = Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &toolbar);
  xcb_flush(connection);
}

}  // namespace qtplatform
