#include "platform/qt/QtApplication.h"

#include <QApplication>
#include <QScreen>
#include <QSessionManager>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "forms/Runtime.h"
#include "platform/qt/QtPlatform.h"

namespace qtplatform {
namespace {

bool IsWaylandSession() {
  return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         qEnvironmentVariable("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0;
}

}  // namespace

void GiveBackFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

int RunApplication(int& argc, char** argv, const std::function<void()>& entry,
                   const std::function<void()>& teardown) {
  // Wayland lets no client place its own windows or keep them above others; through XWayland
  // the X11 plugin can, as overlay programs do.
  if (IsWaylandSession() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  // A desktop scale of 1.5 stays 1.5 (Qt's default, spelt out): with any rounding Qt makes up
  // the difference in the fonts' dots per inch (72 at 1.5 rounded to 2, 144 at 1.5 rounded to 1),
  // so text in points would no longer fit the pictures, and the twips per pixel would change and
  // move every control. Unrounded, text, pictures and twips keep one scale. The price: pictures
  // are enlarged by uneven whole pixels; the window shapes are made device pixel by device pixel
  // to fit what is drawn, so they stay exact. QT_SCALE_FACTOR_ROUNDING_POLICY still overrides.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication application(argc, argv);
#if QT_CONFIG(sessionmanager)
  // A session manager would start the program again at the next login with Qt's "-session"
  // option, which the program refuses like any option it does not know; a timer starts afresh
  // anyway, so the program asks not to be started again.
  QObject::connect(
      &application, &QGuiApplication::saveStateRequest, &application,
      [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
#endif
  // The tray icon keeps the program running while no window is visible.
  QApplication::setQuitOnLastWindowClosed(false);

  QtPlatform platform;
  // Uninstalled before the platform goes, so that a thread still handing work over
  // (forms::RunOnUiThread) finds none rather than a platform on its way out.
  forms::PlatformInstall install(platform);
  // Screens come and go (a projector plugged in) or change size: the program re-places its
  // windows.
  const auto screensChanged = [] { forms::screen::ScreensChanged(); };
  const auto followScreen = [screensChanged](QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, screen, screensChanged);
  };
  for (QScreen* screen : QGuiApplication::screens()) followScreen(screen);
  QObject::connect(&application, &QGuiApplication::screenAdded, &application,
                   [followScreen, screensChanged](QScreen* screen) {
                     followScreen(screen);
                     screensChanged();
                   });
  QObject::connect(&application, &QGuiApplication::screenRemoved, &application, screensChanged);
  QObject::connect(&application, &QGuiApplication::primaryScreenChanged, &application,
                   screensChanged);
  forms::Dispatch(entry);
  int status = platform.ExitStatus();
  if (!platform.QuitRequested()) status = QApplication::exec();

  if (teardown) forms::Dispatch(teardown);
  forms::CollectUnloadedForms();
  // Windows of unloaded forms are deleted later; later is now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return status;
}

}  // namespace qtplatform
