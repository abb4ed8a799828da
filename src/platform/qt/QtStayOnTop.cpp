#include "platform/qt/QtStayOnTop.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <unordered_map>
#include <utility>

#include "platform/qt/QtDesktop.h"

namespace qtplatform {
namespace {

class CoveringFilter final : public QAbstractNativeEventFilter {
 public:
  CoveringFilter() { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~CoveringFilter() override {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  CoveringFilter(const CoveringFilter&) = delete;
  CoveringFilter& operator=(const CoveringFilter&) = delete;

  std::unordered_map<const QWidget*, std::function<void()>> watched;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) return false;
    const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
    if (visibility->state == XCB_VISIBILITY_UNOBSCURED) return false;
    const QWidget* widget = QWidget::find(static_cast<WId>(visibility->window));
    const auto it = watched.find(widget);
    // A copy: the call may stop the watch.
    if (it != watched.end()) std::function<void()>(it->second)();
    return false;
  }
};

CoveringFilter& Filter() {
  static CoveringFilter filter;
  return filter;
}

}  // namespace

bool CoveringNoticesCome() {
  return X11Connection() != nullptr && !CompositorBlendsWindows();
}

void WatchCovering(QWidget& widget, std::function<void()> covered) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  // Qt chose the window's events when it made it; visibility changes join them.
  SetListenedEvents(widget, ListenedEvents(widget) | XCB_EVENT_MASK_VISIBILITY_CHANGE);
  xcb_flush(connection);
  Filter().watched[&widget] = std::move(covered);
}

void StopWatchingCovering(QWidget& widget) {
  Filter().watched.erase(&widget);
}

}  // namespace qtplatform
