// The plain Qt programs the timer is measured against (bench/frugal.sh), built with the same
// flags:
//
//   bench_anchor window TITLE   a bare 403x252 window with one Chinese label in the program's font
//   bench_anchor ticker         a bare label counting down once a second
//
// The ticker writes each text it shows to the file named by SPEAKER_TIMER_TRACE in the program's
// own trace format, so both are timed the same way.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/qt/QtConvert.h"

namespace {

QFont ProgramFont(double points) {
  QFont font;
  font.setFamilies(qtplatform::FontFamilies("宋体"));
  font.setPointSizeF(points);
  font.setBold(true);
  return font;
}

void Trace(const QString& text) {
  static const char* path = std::getenv("SPEAKER_TIMER_TRACE");
  static const auto start = std::chrono::steady_clock::now();
  if (path == nullptr) return;
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(
        file, "%.3f\tticker\tdigits\t%s\t1\t255\n",
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        text.toUtf8().constData());
    std::fclose(file);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], "window") == 0) {
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(argv[2]));
    window.setFixedSize(403, 252);
    QLabel label(QString::fromUtf8("请输入演讲时间"), &window);
    label.setFont(ProgramFont(15.75));
    label.move(40, 40);
    window.show();
    return QApplication::exec();
  }
  if (argc >= 2 && std::strcmp(argv[1], "ticker") == 0) {
    QLabel label;
    label.setFont(ProgramFont(42));
    int left = 3 * 60 * 60;
    auto show = [&] { label.setText(QString::asprintf("%02d:%02d", left / 60, left % 60)); };
    show();
    label.show();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      --left;
      show();
      Trace(label.text());
    });
    Trace(label.text());
    timer.start(1000);
    return QApplication::exec();
  }
  std::fprintf(stderr, "usage: bench_anchor window TITLE | bench_anchor ticker\n");
  return 2;
}
