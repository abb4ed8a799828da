// The see-through window's shape, as the digits window makes it at every tick: the region of a
// rendered window that is not the key colour (VisibleRegion), at one and two device pixels per
// pixel, for a wide window of large digits and for a full-screen one.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include "platform/qt/QtKeyMask.h"

namespace {

const QColor kKey(255, 0, 255);

// The key colour with "-88:88" drawn over it in large bold digits, as the digits window shows
// them, `width` by `height` pixels at `ratio`.
QImage DigitsCanvas(int width, int height, qreal ratio) {
  QImage canvas = qtplatform::NewCanvas(QSize(width, height), ratio, kKey);
  QPainter painter(&canvas);
  QFont font("DejaVu Sans");
  font.setPixelSize(height * 3 / 4);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(255, 128, 0));
  painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, "-88:88");
  return canvas;
}

void BM_VisibleRegion(benchmark::State& state) {
  const QImage canvas =
      DigitsCanvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                   static_cast<qreal>(state.range(2)));
  int rects = 0;
  for (auto _ : state) {
    const QRegion region = qtplatform::VisibleRegion(canvas, kKey);
    rects = region.rectCount();
    benchmark::DoNotOptimize(rects);
  }
  state.counters["rects"] = rects;
}
// The digits window (width, height, device pixels per pixel) and a full-screen one.
BENCHMARK(BM_VisibleRegion)
    ->Args({480, 120, 1})
    ->Args({480, 120, 2})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Fonts need the application; no window is shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
