#include "platform/qt/QtWindowShape.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <vector>

#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtKeyMask.h"

namespace qtplatform {

void SetWindowShape(QWidget& window, const std::optional<QRegion>& shape, ShapeKind kind) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) {
    // Device pixels back to device-independent ones, by the rule that scaled them. An empty
    // region means "no mask" to Qt: WindowMask stands in for nothing at all.
    const QRegion mask =
        shape ? WindowMask(ToDevicePixels(*shape, 1 / window.devicePixelRatioF())) : QRegion();
    if (kind == ShapeKind::SeenAndClicked) {
      if (shape) {
        window.setMask(mask);
      } else {
        window.clearMask();
      }
    } else {
      // The native window's mask shapes input alone; a widget's mask would clip its painting too.
      window.winId();
      window.windowHandle()->setMask(mask);
    }
    return;
  }
  const xcb_shape_kind_t shapeKind =
      kind == ShapeKind::SeenAndClicked ? XCB_SHAPE_SK_BOUNDING : XCB_SHAPE_SK_INPUT;
  const auto target = static_cast<xcb_window_t>(window.winId());
  // A bounding shape that grows exposes the pixels it adds, and the X server tells the window
  // so. The caller repaints the whole window after every shape change, so that notice would only
  // wake the program to send the same pixels again, once a second while the digits count: the
  // window stops listening for it while its shape changes. (Whatever another program exposes in
  // that moment is painted over by the same repaint.)
  const std::uint32_t listened = ListenedEvents(window);
  const bool quiet = kind == ShapeKind::SeenAndClicked && (listened & XCB_EVENT_MASK_EXPOSURE) != 0;
  if (quiet) SetListenedEvents(window, listened & ~std::uint32_t{XCB_EVENT_MASK_EXPOSURE});
  if (!shape) {
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, shapeKind, target, 0, 0, XCB_NONE);
  } else {
    // No rectangles at all is an empty shape: nothing is seen or clicked.
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : *shape) {
      rects.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                       static_cast<std::uint16_t>(r.width()),
                       static_cast<std::uint16_t>(r.height())});
    }
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, shapeKind, XCB_CLIP_ORDERING_YX_BANDED,
                         target, 0, 0, static_cast<std::uint32_t>(rects.size()), rects.data());
  }
  if (quiet) SetListenedEvents(window, listened);
  xcb_flush(connection);
}

}  // namespace qtplatform
