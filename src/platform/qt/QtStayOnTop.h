// Notices that something came over one of the program's windows, so the floating windows can stay
// on top without raising themselves over and over.
//
// X11 tells a window when its visible part shrinks (its visibility becomes partly or fully
// obscured). Where a compositing manager runs, every window keeps its whole picture and is never
// called obscured; Wayland tells nothing of the kind. There no notice comes, and the caller falls
// back to raising its window now and then.
#pragma once

#include <functional>

class QWidget;

namespace qtplatform {

// Whether WatchCovering's notices come on this desktop.
bool CoveringNoticesCome();

// Calls `covered` whenever another window comes over part of what `widget` shows. The widget must
// have its native window; watch again when it gets a new one (new window flags make one).
void WatchCovering(QWidget& widget, std::function<void()> covered);
void StopWatchingCovering(QWidget& widget);

}  // namespace qtplatform
