// ShapeFromPicture: our row scan straight into a banded region, side by side with the literal scan
// a per-pixel reader makes (one call per pixel read, down each column, one region union per run and
// one per column). Both run on the popup's 219 x 101 surface and on a 1920 x 1080 one, and each
// surface is first checked to give equal regions both ways.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

#include "forms/Bitmap.h"
#include "forms/Form.h"
#include "forms/Region.h"
#include "forms/Resources.h"
#include "platform/sim/SimPlatform.h"
#include "popup/ReminderPopup.h"
#include "popup/ShapeFromPicture.h"

namespace {

using forms::Bitmap;
using forms::OleColor;
using forms::Region;

constexpr OleColor kKey = popup::kSignboardKey;
constexpr OleColor kBoard = forms::Rgb(255, 255, 221);
// What a pixel read outside the surface gives: never a key colour.
constexpr OleColor kInvalidColor = 0xFFFFFFFFu;

// A drawing surface read one pixel per call, as through a device context.
class DeviceContext {
 public:
  virtual ~DeviceContext() = default;
  virtual OleColor GetPixel(int x, int y) const = 0;
};

class BitmapContext final : public DeviceContext {
 public:
  explicit BitmapContext(const Bitmap& bitmap) : bitmap_(bitmap) {}
  // Kept out of line so the per-pixel call stays a call, as it is on a real device context.
  [[gnu::noinline]] OleColor GetPixel(int x, int y) const override {
    return bitmap_.Contains(x, y) ? bitmap_.At(x, y) : kInvalidColor;
  }

 private:
  const Bitmap& bitmap_;
};

// The column-run scan step by step: the window region, the collecting region and a scratch
// region; a run reaching the bottom row reads one pixel below it and so runs one row long.
[[gnu::noinline]] Region LiteralShapeRegion(const DeviceContext& dc, int width, int height,
                                            OleColor key) {
  Region window;
  Region collecting;
  Region scratch;
  for (int x = 1; x < width; ++x) {
    for (int y = 1; y < height; ++y) {
      if (dc.GetPixel(x, y) == key) continue;
      const int top = y;
      for (;;) {
        if (dc.GetPixel(x, y + 1) == key) break;
        ++y;
        if (y >= height) break;
      }
      const Region run = Region::Rect(x, top, x + 1, y + 1);
      scratch = collecting;
      collecting = run | scratch;
    }
    scratch = window;
    window = collecting | scratch;
  }
  return window;
}

enum class Surface { Popup, Screen };

// The popup as it is drawn: the key-coloured form with the signboard at the top-left.
Bitmap PopupSurface() {
  Bitmap surface(219, 101, kKey);
  surface.DrawPicture(forms::DecodePicture(resources::Find("signboard.png")), 0, 0);
  return surface;
}

// A full screen of shape: a large elliptic board with a grid of small key-coloured holes and the
// signboard in its corner, on the key colour.
Bitmap ScreenSurface() {
  constexpr int kWidth = 1920;
  constexpr int kHeight = 1080;
  Bitmap surface(kWidth, kHeight, kKey);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double dx = (x - kWidth / 2.0) / 900.0;
      const double dy = (y - kHeight / 2.0) / 500.0;
      const bool hole = x % 64 < 8 && y % 64 < 8;
      if (dx * dx + dy * dy <= 1.0 && !hole) surface.Set(x, y, kBoard);
    }
  }
  surface.DrawPicture(forms::DecodePicture(resources::Find("signboard.png")), 0, 0);
  return surface;
}

const Bitmap& SurfaceFor(Surface which) {
  static const Bitmap popup = PopupSurface();
  static const Bitmap screen = ScreenSurface();
  return which == Surface::Popup ? popup : screen;
}

// Whether both scans give the same shape (the literal one clipped to the window, since its extra
// row below the surface is outside it). Worked out once per surface.
bool ScansAgree(Surface which) {
  static std::map<Surface, bool> agreed;
  if (auto it = agreed.find(which); it != agreed.end()) return it->second;
  const Bitmap& surface = SurfaceFor(which);
  const BitmapContext dc(surface);
  const Region literal = LiteralShapeRegion(dc, surface.Width(), surface.Height(), kKey) &
                         Region::Rect(0, 0, surface.Width(), surface.Height());
  const Region ours = popup::ShapeRegion(surface, kKey);
  return agreed[which] = !ours.Empty() && ours == literal;
}

void BM_ShapeOurs(benchmark::State& state, Surface which) {
  const Bitmap& surface = SurfaceFor(which);
  if (!ScansAgree(which)) {
    state.SkipWithError("the two scans give different regions");
    return;
  }
  std::size_t rects = 0;
  for (auto _ : state) {
    Region shape = popup::ShapeRegion(surface, kKey);
    rects = shape.Rects().size();
    benchmark::DoNotOptimize(shape);
  }
  state.SetItemsProcessed(state.iterations() * surface.Width() * surface.Height());
  state.counters["rects"] = static_cast<double>(rects);
}

void BM_ShapeLiteral(benchmark::State& state, Surface which) {
  const Bitmap& surface = SurfaceFor(which);
  if (!ScansAgree(which)) {
    state.SkipWithError("the two scans give different regions");
    return;
  }
  const BitmapContext dc(surface);
  for (auto _ : state) {
    Region shape = LiteralShapeRegion(dc, surface.Width(), surface.Height(), kKey);
    benchmark::DoNotOptimize(shape);
  }
  state.SetItemsProcessed(state.iterations() * surface.Width() * surface.Height());
}

// The whole call as the popup's load makes it: drawing the surface, scanning, handing the region
// to the form.
void BM_ShapeFormPopup(benchmark::State& state) {
  sim::SimPlatform platform;
  forms::SetPlatform(&platform);
  {
    forms::Form form("Form2");
    form.Move(0, 0, 3285, 1515);
    form.SetBackColor(kKey);
    form.SetPicture(
        std::make_shared<Bitmap>(forms::DecodePicture(resources::Find("signboard.png"))));
    for (auto _ : state) {
      popup::ShapeFromPicture(form, kKey);
      benchmark::DoNotOptimize(form.WindowRegion());
    }
  }
  forms::SetPlatform(nullptr);
}

BENCHMARK_CAPTURE(BM_ShapeOurs, popup_219x101, Surface::Popup)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShapeLiteral, popup_219x101, Surface::Popup)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShapeOurs, screen_1920x1080, Surface::Screen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShapeLiteral, screen_1920x1080, Surface::Screen)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeFormPopup)->Unit(benchmark::kMicrosecond);

}  // namespace
