#include "platform/qt/QtWindowShape.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <vector>

#include "platform/qt/QtKeyMask.h"

namespace qtplatform {

namespace {

// The X server the windows are on; null on other platforms. (The offscreen platform offers an
// X11 interface too, without a connection for its windows.)
xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

void SetWindowShape(QWidget& window, const std::optional<QRegion>& shape) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) {
    if (!shape) {
      window.clearMask();
    } else {
      // Device pixels back to device-independent ones, by the rule that scaled them.
      window.setMask(WindowMask(ToDevicePixels(*shape, 1 / window.devicePixelRatioF())));
    }
    return;
  }
  const auto target = static_cast<xcb_window_t>(window.winId());
  if (!shape) {
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, target, 0, 0, XCB_NONE);
  } else {
    // No rectangles at all is an empty shape: nothing is seen or clicked.
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : *shape) {
      rects.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                       static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
    }
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_YX_BANDED, target, 0, 0,
                         static_cast<uint32_t>(rects.size()), rects.data());
  }
  xcb_flush(connection);
}

}  // namespace qtplatform
