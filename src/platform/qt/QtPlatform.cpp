#include "platform/qt/QtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "forms/Runtime.h"
#include "forms/TextLines.h"
#include "forms/Trace.h"
#include "forms/Translation.h"
#include "platform/posix/MessagesLocale.h"
#include "platform/posix/UserFolders.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtUserControl.h"
#include "platform/qt/QtWindow.h"

namespace qtplatform {
namespace {

constexpr std::string_view kProgramName = "speaker-timer";

// True when the process that holds `lock` is gone. QLockFile already recognises a process that
// no longer exists; a process that was killed but not yet reaped by its parent (a zombie) still
// has its PID, but it holds no lock any more.
bool LockOwnerHasEnded(const QLockFile& lock) {
  qint64 pid = 0;
  QString host;
  QString application;
  if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0) return false;
  // Only this machine's process table says anything about the owner.
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) return false;
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return !QFile::exists(QStringLiteral("/proc/%1").arg(pid));
  while (!status.atEnd()) {
    const QByteArray line = status.readLine();
    if (!line.startsWith("State:")) continue;
    // "State:\tZ (zombie)"; X is a process on its way out.
    const QByteArray state = line.mid(6).trimmed();
    return state.startsWith('Z') || state.startsWith('X');
  }
  return false;
}

// A box sizes itself to its text, so a short text under a longer title ("错误提示" over
// "程序已启动") leaves the window manager too narrow a title bar and the title is cut. A spacer
// as wide as the title plus room for the title bar's icon and buttons keeps it whole.
void KeepTitleVisible(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  constexpr int kTitleBarExtras = 140;
  const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

QColor PaletteColor(forms::SystemColour colour) {
  using forms::SystemColour;
  const QPalette palette = QApplication::palette();
  switch (colour) {
    case SystemColour::ScrollBar:
    case SystemColour::ButtonFace:
      return palette.color(QPalette::Button);
    case SystemColour::Desktop:
    case SystemColour::AppWorkspace:
    case SystemColour::ButtonShadow:
      return palette.color(QPalette::Dark);
    case SystemColour::ActiveCaption:
    case SystemColour::Highlight:
      return palette.color(QPalette::Highlight);
    case SystemColour::InactiveCaption:
    case SystemColour::InactiveBorder:
      return palette.color(QPalette::Inactive, QPalette::Highlight);
    case SystemColour::Menu:
    case SystemColour::ActiveBorder:
      return palette.color(QPalette::Window);
    case SystemColour::Window:
      return palette.color(QPalette::Base);
    case SystemColour::WindowFrame:
    case SystemColour::DarkShadow3D:
      return palette.color(QPalette::Shadow);
    case SystemColour::MenuText:
      return palette.color(QPalette::WindowText);
    case SystemColour::WindowText:
      return palette.color(QPalette::Text);
    case SystemColour::CaptionText:
    case SystemColour::HighlightText:
      return palette.color(QPalette::HighlightedText);
    case SystemColour::GrayText:
      return palette.color(QPalette::Disabled, QPalette::Text);
    case SystemColour::ButtonText:
      return palette.color(QPalette::ButtonText);
    case SystemColour::InactiveCaptionText:
      return palette.color(QPalette::Inactive, QPalette::HighlightedText);
    case SystemColour::ButtonHighlight:
      return palette.color(QPalette::Light);
    case SystemColour::Light3D:
      return palette.color(QPalette::Midlight);
    case SystemColour::TooltipText:
      return palette.color(QPalette::ToolTipText);
    case SystemColour::TooltipBackground:
      return palette.color(QPalette::ToolTipBase);
    default:
      return Qt::black;
  }
}

// Calls `then` from the event loop once `window` is on screen and painted (or hidden again, or
// gone, or after a second at most, whichever comes first), and then goes.
class ExposeWaiter final : public QObject {
 public:
  ExposeWaiter(QWindow& window, std::function<void()> then) : then_(std::move(then)) {
    window.installEventFilter(this);
    connect(&window, &QWindow::visibleChanged, this, [this](bool visible) {
      if (!visible) Done();
    });
    connect(&window, &QObject::destroyed, this, [this] { Done(); });
    QTimer::singleShot(kLongestWaitMs, this, [this] { Done(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) Done();
    return false;
  }

 private:
  static constexpr int kLongestWaitMs = 1000;

  void Done() {
    if (!then_) return;
    // After the expose has been handled, which paints the window.
    QTimer::singleShot(0, qApp, std::exchange(then_, nullptr));
    deleteLater();
  }

  std::function<void()> then_;
};

}  // namespace

QtPlatform::QtPlatform() {
  // However the event loop ends (Quit, or the session ending it), the tasks handed over from
  // then on have no program left to act on.
  if (const QCoreApplication* application = QCoreApplication::instance()) {
    QObject::connect(application, &QCoreApplication::aboutToQuit, &uiTaskWaker_,
                     [this] { uiTasks_.Close(); });
  }
}

QtPlatform::~QtPlatform() {
  uiTasks_.Close();
}

std::unique_ptr<forms::WindowPeer> QtPlatform::CreateWindowPeer(forms::Form& form) {
  return std::make_unique<QtWindowPeer>(form);
}

void QtPlatform::StartTimer(forms::Timer& timer) {
  timers_.Start(timer);
}

void QtPlatform::StopTimer(forms::Timer& timer) {
  timers_.Stop(timer);
}

void QtPlatform::AfterShownWindowsAppear(std::function<void()> task) {
  const auto run = [task = std::move(task)] {
    forms::Dispatch(task);
    // What start-up work freed goes back to the system.
    GiveBackFreedMemory();
  };
  // Looked at once the running handler is done: it may be the one that shows the window.
  forms::Defer([run] {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->isVisible() && !window->isExposed()) {
        new ExposeWaiter(*window, run);
        return;
      }
    }
    run();
  });
}

forms::MessageBoxAnswer QtPlatform::ShowMessageBox(std::string_view text,
                                                   forms::MessageBoxKind kind,
                                                   std::string_view title) {
  const bool question = kind == forms::MessageBoxKind::Question;
  QMessageBox box;
  box.setWindowTitle(ToQString(title));
  box.setText(ToQString(text));
  box.setIcon(question ? QMessageBox::Question : QMessageBox::Warning);
  if (question) {
    box.addButton(QMessageBox::Yes);
    box.addButton(QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.addButton(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
  }
  // The program's own windows float above everything; the question must not hide behind them.
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  KeepTitleVisible(box);
  QStringList buttonTexts;
  for (QAbstractButton* button : box.buttons()) buttonTexts << button->text();
  forms::TraceMessageBox(ToUtf8(box.windowTitle()), ToUtf8(buttonTexts.join(QLatin1Char('|'))));
  forms::TraceMessageBoxText(ToUtf8(box.windowTitle()), ToUtf8(box.text()));
  box.exec();
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
      return forms::MessageBoxAnswer::Yes;
    case QMessageBox::Ok:
      return forms::MessageBoxAnswer::Ok;
    default:
      // Closed without a button: the answer that dismisses the box.
      return question ? forms::MessageBoxAnswer::No : forms::MessageBoxAnswer::Ok;
  }
}

forms::TextExtent QtPlatform::MeasureText(const forms::Font& font, std::string_view text) {
  const QFontMetrics metrics(ToQFont(font));
  const std::vector<std::string> lines = forms::SplitLines(text);
  int width = 0;
  for (const std::string& line : lines) {
    width = std::max(width, metrics.horizontalAdvance(ToQString(line)));
  }
  const int height = metrics.height() + static_cast<int>(lines.size() - 1) * metrics.lineSpacing();
  return forms::TextExtent{width, height};
}

forms::ScreenMetrics QtPlatform::Screen() {
  forms::ScreenMetrics metrics;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return metrics;
  metrics.widthPixels = screen->geometry().width();
  metrics.heightPixels = screen->geometry().height();
  const auto twips = [](qreal dotsPerInch) {
    return dotsPerInch > 0 ? std::max(1, static_cast<int>(std::lround(1440.0 / dotsPerInch))) : 15;
  };
  metrics.twipsPerPixelX = twips(screen->logicalDotsPerInchX());
  metrics.twipsPerPixelY = twips(screen->logicalDotsPerInchY());
  return metrics;
}

// The screens in the order Screens() gives them: the primary first.
static std::vector<const QScreen*> ScreensInOrder() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  std::vector<const QScreen*> ordered;
  if (primary != nullptr) ordered.push_back(primary);
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) ordered.push_back(screen);
  }
  return ordered;
}

std::vector<forms::PixelRect> QtPlatform::Screens() {
  const std::vector<const QScreen*> ordered = ScreensInOrder();
  if (ordered.empty()) return Platform::Screens();
  const QPoint origin = ordered.front()->geometry().topLeft();
  std::vector<forms::PixelRect> screens;
  for (const QScreen* screen : ordered) {
    // The whole screen, not the part left free by panels and docks (availableGeometry): the
    // digits float over a full-screen slideshow, which covers the panels too, and the program
    // itself puts them near the top edge, where a panel often is.
    screens.push_back(FromQRect(screen->geometry().translated(-origin)));
  }
  return screens;
}

std::vector<forms::PixelRect> QtPlatform::WorkAreas() {
  const std::vector<const QScreen*> ordered = ScreensInOrder();
  if (ordered.empty()) return Platform::WorkAreas();
  const QPoint origin = ordered.front()->geometry().topLeft();
  std::vector<forms::PixelRect> areas;
  for (const QScreen* screen : ordered) {
    areas.push_back(FromQRect(screen->availableGeometry().translated(-origin)));
  }
  return areas;
}

std::vector<std::string> QtPlatform::ScreenNames() {
  std::vector<std::string> names;
  for (const QScreen* screen : ScreensInOrder()) names.push_back(ToUtf8(screen->name()));
  return names;
}

forms::OleColor QtPlatform::SystemColor(forms::SystemColour colour) {
  return FromQColor(PaletteColor(colour));
}

void QtPlatform::DoEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtPlatform::Quit(int exitStatus) {
  uiTasks_.Close();
  quitRequested_ = true;
  exitStatus_ = exitStatus;
  QCoreApplication::exit(exitStatus);
  // Outside any event loop (during start-up) the caller returns and the program ends normally.
  // Inside one, possibly nested in a modal window or message box, the code after the loop would
  // run on: end here instead. The settings are on disk already; the lock goes first.
  if (QThread::currentThread()->loopLevel() > 0) {
    // The socket goes while the lock is still held, so it is never a later copy's it removes.
    laterStarts_.reset();
    instanceLock_.reset();
    std::fflush(nullptr);
    std::_Exit(exitStatus);
  }
}

void QtPlatform::RunOnUiThread(std::function<void()> task) {
  if (!uiTasks_.Add(std::move(task))) return;
  // Posted to the waker's thread, the user-interface thread, from whatever thread this is.
  const bool queued = QMetaObject::invokeMethod(
      &uiTaskWaker_, [this] { uiTasks_.RunPending(); }, Qt::QueuedConnection);
  if (!queued) uiTasks_.WakeFailed();
}

std::string QtPlatform::AppFolder() {
  return ToPath(QCoreApplication::applicationDirPath());
}

// Installed, the program's shared files lie where the install rules put them relative to the
// executable (../share/speaker-timer for bin/speaker-timer), wherever the whole tree was installed.
std::string QtPlatform::InstalledDataFolder() {
  const QDir folder(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/" SPEAKER_TIMER_DATA_FROM_BIN));
  return folder.exists() ? ToPath(folder.canonicalPath()) : std::string();
}

std::string QtPlatform::UserSettingsFolder() {
  const std::filesystem::path configHome = posix::ConfigHome();
  return configHome.empty() ? std::string() : (configHome / kProgramName).string();
}

std::int64_t QtPlatform::LocalTimeMs() {
  const QDateTime now = QDateTime::currentDateTime();
  return now.toMSecsSinceEpoch() + static_cast<std::int64_t>(now.offsetFromUtc()) * 1000;
}

void QtPlatform::PrintError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

std::string QtPlatform::SystemLanguage() {
  return posix::MessagesLocale();
}

void QtPlatform::UseLanguage(std::string_view language) {
  if (qtTexts_) QCoreApplication::removeTranslator(qtTexts_.get());
  qtTexts_.reset();
  // Qt's texts are English to begin with. Without Debian's qt6-translations-l10n the others
  // stay English too.
  if (language == "en") return;
  const QLocale locale =
      language == forms::kSourceLanguage
          ? QLocale(QLocale::Chinese, QLocale::China)
          : QLocale(QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size())));
  auto translator = std::make_unique<QTranslator>();
  if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator.get());
    qtTexts_ = std::move(translator);
  }
}

bool QtPlatform::PrevInstance() {
  if (otherInstance_) return *otherInstance_;
  std::string why;
  const std::filesystem::path folder = posix::PrivateRuntimeFolder(kProgramName, why);
  runtimeFolder_ = folder;
  if (folder.empty()) {
    otherInstance_ = false;
    LogEvent("No single-instance lock (" + why + "); running without one");
    return false;
  }
  auto lock = std::make_unique<QLockFile>(
      ToQString((folder / (std::string(kProgramName) + ".lock")).string()));
  // The lock is held for the whole run: it must never go stale by age, only by its owner's end.
  lock->setStaleLockTime(0);
  bool locked = lock->tryLock(0);
  if (!locked && lock->error() == QLockFile::LockFailedError && LockOwnerHasEnded(*lock)) {
    lock->removeStaleLockFile();
    locked = lock->tryLock(0);
  }
  // A lock that cannot be made at all (an unwritable folder) says nothing about another copy;
  // the program then runs without one.
  otherInstance_ = !locked && lock->error() == QLockFile::LockFailedError;
  if (locked) {
    instanceLock_ = std::move(lock);
  } else if (!*otherInstance_) {
    LogEvent("The single-instance lock could not be made; running without it");
  }
  return *otherInstance_;
}

std::filesystem::path QtPlatform::LaterStartSocket() const {
  if (runtimeFolder_.empty()) return {};
  return runtimeFolder_ / (std::string(kProgramName) + ".socket");
}

void QtPlatform::ListenForLaterStarts(
    std::function<forms::HandoverAnswer(std::string_view)> onRequest) {
  const std::filesystem::path socket = LaterStartSocket();
  if (socket.empty()) return;
  auto listener = std::make_unique<LaterStartListener>();
  std::string why;
  if (!listener->Listen(socket, std::move(onRequest), why)) {
    LogEvent("Later starts cannot reach this copy (" + why + ")");
    return;
  }
  laterStarts_ = std::move(listener);
}

std::optional<forms::HandoverAnswer> QtPlatform::HandToRunningCopy(std::string_view request) {
  const std::filesystem::path socket = LaterStartSocket();
  if (socket.empty()) return std::nullopt;
  return HandToCopyAt(socket, request);
}

void QtPlatform::LogEvent(std::string_view text) {
  std::fprintf(stderr, "speaker-timer: %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

forms::HookResult QtPlatform::HookControlEvents(forms::UserControl& control,
                                                forms::ControlEventHook& hook) {
  return UserControlWidget::HookEvents(control, hook);
}

void QtPlatform::UnhookControlEvents(forms::UserControl& control, forms::ControlEventHook& hook) {
  UserControlWidget::UnhookEvents(control, hook);
}

void QtPlatform::RequestPointerLeft(forms::UserControl& control) {
  UserControlWidget::RequestLeaveNotice(control);
}

void QtPlatform::EndControlWindow(forms::UserControl& control) {
  UserControlWidget::EndWindow(control);
}

bool QtPlatform::TrayAvailable() {
  return TrayIcon::Available();
}

void QtPlatform::ShowTrayIcon(std::string_view picture, std::string_view tooltip) {
  forms::TraceTrayTooltip(std::string(tooltip));
  trayIcon_.Show(picture, tooltip);
}

void QtPlatform::ShowTrayBalloon(std::string_view title, std::string_view text,
                                 forms::BalloonIcon icon) {
  trayIcon_.ShowBalloon(title, text, icon);
}

void QtPlatform::RemoveTrayIcon() {
  trayIcon_.Remove();
}

forms::Menu* QtPlatform::PopupMenu(forms::Menu& menu) {
  return ExecPopupMenu(menu);
}

std::optional<forms::OleColor> QtPlatform::ChooseColor(forms::OleColor initial) {
  QColorDialog dialog(ToQColor(initial));
  dialog.setWindowTitle(QString::fromStdString(forms::Tr("颜色")));
  // The digits and the reminder float above everything; the dialog must not hide behind them.
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQColor(dialog.selectedColor());
}

bool QtPlatform::OpenUrl(std::string_view url) {
  const QUrl target(ToQString(url), QUrl::StrictMode);
  const QString scheme = target.scheme();
  if (!target.isValid() || (scheme != QLatin1String("file") && scheme != QLatin1String("http") &&
                            scheme != QLatin1String("https"))) {
    LogEvent("Not opening \"" + std::string(url) + "\": not a file or web address");
    return false;
  }
  return QDesktopServices::openUrl(target);
}

forms::GrabResult QtPlatform::GrabGlobalKey(forms::KeyChord chord) {
  return globalKeys_.Grab(chord);
}

void QtPlatform::ReleaseGlobalKey(forms::KeyChord chord) {
  globalKeys_.Release(chord);
}

void QtPlatform::PlaySound(std::string_view resourceName) {
  sounds_.Play(resourceName);
}

}  // namespace qtplatform
