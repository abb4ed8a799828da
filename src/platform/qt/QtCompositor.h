// What the desktop's compositor means for see-through windows.
//
// Implemented features:
//  [X] Whether a compositor blends windows with an alpha channel: always on a Wayland platform;
//      on X11 when a compositing manager owns the screen's _NET_WM_CM_S<n> selection (XWayland's
//      own window manager does).
//  [X] A window's input shape alone (the X11 SHAPE extension's input kind), leaving what it shows
//      to its alpha channel; on other platforms the window's mask, which there shapes input only.
#pragma once

#include <QRegion>

class QWindow;

namespace qtplatform {

// Asks the desktop each time: a window makes its choice once, before it first appears.
bool CompositorBlendsWindows();

// Clicks on `window` land only inside `region` (window coordinates) and pass through elsewhere;
// what the window shows is left alone. The window must have its native handle.
void SetInputShape(QWindow& window, const QRegion& region);

}  // namespace qtplatform
