// The part of a top-level window that is seen and clicked, in the device pixels of its screen.
//
// Implemented features:
//  [X] X11 without a compositor: the window's bounding shape (SHAPE extension; it bounds drawing
//      and input alike) in device pixels, so that it follows every device pixel on a screen of
//      any scale, where Qt's own window masks count whole device-independent pixels.
//  [X] X11 with a compositor, whose windows show through their alpha channel: the input shape
//      alone, also in device pixels; what the window shows is left to its pixels.
//  [X] Other platforms: Qt's window mask, the device pixels scaled back to device-independent
//      ones (on Wayland the native window's mask, which there shapes input only).
//  [X] No shape: the whole window.
#pragma once

#include <QRegion>
#include <optional>

class QWidget;

namespace qtplatform {

enum class ShapeKind {
  // What the window shows and where it takes clicks: a window that cuts its key colour away.
  SeenAndClicked,
  // Where it takes clicks alone: a window that shows its see-through pixels through its alpha
  // channel. Clicks pass through wherever it is not.
  ClickedOnly,
};

// Cuts the top-level `window` to `shape`, in device pixels at the window's device pixel ratio;
// no shape makes the whole window count. Creates the native window if there is none yet. A native
// window made later starts whole: set its shape again (QEvent::WinIdChange). Repaint the whole
// window after each call: on X11 the pixels a new shape uncovers are not announced by an Expose.
void SetWindowShape(QWidget& window, const std::optional<QRegion>& shape, ShapeKind kind);

}  // namespace qtplatform
