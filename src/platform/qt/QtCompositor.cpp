#include "platform/qt/QtCompositor.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace qtplatform {
namespace {

xcb_connection_t* X11Connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The number of the X11 screen Qt's connection opened, from DISPLAY (":0.1" is screen 1).
int DefaultScreenNumber() {
  const QByteArray display = qgetenv("DISPLAY");
  const int dot = display.lastIndexOf('.');
  const int colon = display.lastIndexOf(':');
  return dot > colon && colon >= 0 ? std::atoi(display.constData() + dot + 1) : 0;
}

bool X11CompositingManagerRuns(xcb_connection_t* connection) {
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreenNumber());
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
      nullptr);
  if (atom == nullptr) return false;
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
  const bool owned = owner != nullptr && owner->owner != XCB_NONE;
  std::free(owner);
  std::free(atom);
  return owned;
}

}  // namespace

bool CompositorBlendsWindows() {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return true;
  xcb_connection_t* connection = X11Connection();
  return connection != nullptr && X11CompositingManagerRuns(connection);
}

void SetInputShape(QWindow& window, const QRegion& region) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) {
    // Elsewhere (Wayland) a window's mask is its input region and cuts nothing from the picture.
    window.setMask(region);
    return;
  }
  std::vector<xcb_rectangle_t> rectangles;
  for (const QRect& rect : region) {
    rectangles.push_back(xcb_rectangle_t{
        static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
        static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())});
  }
  xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                       static_cast<xcb_window_t>(window.winId()), 0, 0,
                       static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
  xcb_flush(connection);
}

}  // namespace qtplatform
