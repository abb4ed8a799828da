// What the desktop around the program offers its windows, beyond what Qt asks for.
//
// Implemented features:
//  [X] Whether a compositor blends windows with an alpha channel: always on a Wayland platform;
//      on X11 when a compositing manager owns the screen's _NET_WM_CM_S<n> selection (XWayland's
//      own window manager does).
//  [X] The X server's connection, where the windows are on one.
//  [X] The X events a native window is told about: read from the server once per window,
//      changed through one place so that what is known stays true.
//  [X] A title bar with only a close button under openbox, which keeps the minimise button on
//      every dialog whatever its Motif hints say: there the window is typed as a toolbar.
#pragma once

#include <cstdint>

class QWidget;
class QWindow;
struct xcb_connection_t;

namespace qtplatform {

// Qt's own connection to the X server its windows are on; null on other platforms. (The
// offscreen platform offers an X11 interface too, without a connection for its windows.)
xcb_connection_t* X11Connection();

// The X event mask of `window`'s native window (Qt's choice when it made it, and what was added
// through SetListenedEvents since); 0 where there is no X connection. Creates the native window
// if there is none yet.
std::uint32_t ListenedEvents(QWidget& window);

// Replaces the X event mask of `window`'s native window. The request is queued, not flushed.
void SetListenedEvents(QWidget& window, std::uint32_t mask);

// Asks the desktop each time: a window makes its choice once, before it first appears.
bool CompositorBlendsWindows();

// Asks the window manager to give `window` a title bar with a close button and no minimise or
// maximise button, where the size hints and Motif hints Qt sets are not enough (openbox). Call it
// after the native window is made and before each show.
void OfferOnlyCloseButton(QWindow& window);

}  // namespace qtplatform
