// What the desktop around the program offers its windows, beyond what Qt asks for.
//
// Implemented features:
//  [X] Whether a compositor blends windows with an alpha channel: always on a Wayland platform;
//      on X11 when a compositing manager owns the screen's _NET_WM_CM_S<n> selection (XWayland's
//      own window manager does).
//  [X] A window's input shape alone (the X11 SHAPE extension's input kind), leaving what it shows
//      to its alpha channel; on other platforms the window's mask, which there shapes input only.
//  [X] A title bar with only a close button under openbox, which keeps the minimise button on
//      every dialog whatever its Motif hints say: there the window is typed as a toolbar.
#pragma once

#include <QRegion>

class QWindow;
struct xcb_connection_t;

namespace qtplatform {

// Qt's own connection to the X server; null on other platforms.
xcb_connection_t* X11Connection();

// Asks the desktop each time: a window makes its choice once, before it first appears.
bool CompositorBlendsWindows();

// Clicks on `window` land only inside `region` (window coordinates) and pass through elsewhere;
// what the window shows is left alone. The window must have its native handle.
void SetInputShape(QWindow& window, const QRegion& region);

// Asks the window manager to give `window` a title bar with a close button and no minimise or
// maximise button, where the size hints and Motif hints Qt sets are not enough (openbox). Call it
// after the native window is made and before each show.
void OfferOnlyCloseButton(QWindow& window);

}  // namespace qtplatform
