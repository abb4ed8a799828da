// The part of a top-level window that is seen and clicked, in the device pixels of its screen.
//
// Implemented features:
//  [X] X11: the window's bounding shape (SHAPE extension; it bounds drawing and input alike) in
//      device pixels, so that it follows every device pixel on a screen of any scale, where Qt's
//      own window masks count whole device-independent pixels.
//  [X] Other platforms: Qt's window mask, the device pixels scaled back to device-independent
//      ones.
//  [X] No shape: the whole window.
#pragma once

#include <QRegion>
#include <optional>

class QWidget;

namespace qtplatform {

// Cuts the top-level `window` to `shape`, in device pixels at the window's device pixel ratio;
// no shape shows the whole window. Creates the native window if there is none yet. A native
// window made later starts whole: set its shape again (QEvent::WinIdChange).
void SetWindowShape(QWidget& window, const std::optional<QRegion>& shape);

}  // namespace qtplatform
