// SkinButton repaints: our Redraw side by side with a literal one that recomputes everything per
// pixel and writes every pixel through a device-context-like interface (one virtual call to fetch
// the context and one to set the pixel, per write), as the button was first painted.
//
// Cases: one full Redraw of each style at 93 x 29 (the setup window's buttons are style 6 at that
// size) and at 400 x 120, and one ColorScheme change (five repaints). Before timing, each case is
// checked to give pixel-identical pictures both ways in all five looks; the "ours" rows carry the
// literal time and the ratio literal / ours as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "forms/Bitmap.h"
#include "forms/Form.h"
#include "forms/PropertyBag.h"
#include "platform/sim/SimPlatform.h"
#include "skinbutton/RoundRect.h"
#include "skinbutton/SkinButton.h"
#include "skinbutton/StylePainter.h"

namespace {

using forms::Bitmap;
using forms::OleColor;
using skinbutton::IsInRoundRect;
using skinbutton::SkinButton;
using skinbutton::VisualState;

// The setup window's button as the designer stored it, with its run-time caption.
constexpr const char* kSetupButton =
    "Font = Font { Name = \"宋体\", Size = 9, Weight = 400, Charset = 134 }\n"
    "Caption = \"正计时\"\n"
    "Style = 6\n"
    "ColorButtonHover = &H00FFC090&\n"
    "ColorButtonUp = &H00E99950&\n"
    "ColorButtonDown = &H00E99950&\n"
    "ColorBright = &H00FFEDB0&\n";

// --- The literal painter -------------------------------------------------------------------------

// A drawing surface written and read one pixel per call.
class DeviceContext {
 public:
  virtual ~DeviceContext() = default;
  virtual void SetPixel(int x, int y, OleColor color) = 0;
  virtual OleColor GetPixel(int x, int y) const = 0;
};

class BitmapContext final : public DeviceContext {
 public:
  explicit BitmapContext(Bitmap& bitmap) : bitmap_(bitmap) {}
  // Kept out of line so the per-pixel calls stay calls, as they are on a real device context.
  [[gnu::noinline]] void SetPixel(int x, int y, OleColor color) override {
    if (bitmap_.Contains(x, y)) bitmap_.Set(x, y, color);
  }
  [[gnu::noinline]] OleColor GetPixel(int x, int y) const override {
    return bitmap_.Contains(x, y) ? bitmap_.At(x, y) : 0xFFFFFFFFu;
  }

 private:
  Bitmap& bitmap_;
};

// The canvas as the literal painter sees it: its context fetched for every write, lines and boxes
// drawn pixel by pixel.
class LiteralCanvas {
 public:
  virtual ~LiteralCanvas() = default;
  [[gnu::noinline]] virtual DeviceContext& Hdc() { return dc_; }

  Bitmap image;
  int currentX = 0;
  int currentY = 0;

  void Line(int x1, int y1, int x2, int y2, OleColor color) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    for (;;) {
      Hdc().SetPixel(x, y, color);
      if (x == x2 && y == y2) break;
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x += sx;
      }
      if (twice <= dx) {
        error += dx;
        y += sy;
      }
    }
    currentX = x2;
    currentY = y2;
  }
  void BoxFill(int x1, int y1, int x2, int y2, OleColor color) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) Hdc().SetPixel(x, y, color);
    }
    currentX = x2;
    currentY = y2;
  }
  void PSet(int x, int y, OleColor color) {
    Hdc().SetPixel(x, y, color);
    currentX = x;
    currentY = y;
  }

 private:
  BitmapContext dc_{image};
};

struct Rgb3 {
  int r, g, b;
};

OleColor BandBlend(double t, Rgb3 from, Rgb3 to) {
  const auto channel = [t](int f, int e) {
    return std::clamp(static_cast<int>(std::nearbyint(t * e + f - t * f)), 0, 255);
  };
  return forms::Rgb(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b));
}

void LiteralBand(LiteralCanvas& c, int first, int last, int divisor, int rowOffset, int left,
                 int right, Rgb3 from, Rgb3 to) {
  for (int i = first; i <= last; ++i) {
    const double t = divisor != 0 ? static_cast<double>(i) / divisor : 0.0;
    c.Line(left, i + rowOffset, right, i + rowOffset, BandBlend(t, from, to));
  }
}

void LiteralFrame(LiteralCanvas& c, int w1, int h1, Rgb3 p3, Rgb3 d3, Rgb3 e3) {
  const OleColor p = forms::Rgb(p3.r, p3.g, p3.b);
  const OleColor d = forms::Rgb(d3.r, d3.g, d3.b);
  const OleColor e = forms::Rgb(e3.r, e3.g, e3.b);
  c.PSet(0, 1, p);
  c.PSet(1, 0, p);
  c.Line(0, 2, 2, 0, d);
  c.Line(2, 0, w1 - 2, 0, e);
  c.PSet(w1 - 1, 0, p);
  c.PSet(w1, 1, p);
  c.Line(w1 - 2, 0, w1, 2, d);
  c.Line(w1, 2, w1, h1 - 2, e);
  c.PSet(w1, h1 - 1, p);
  c.PSet(w1 - 1, h1, p);
  c.Line(w1, h1 - 2, w1 - 2, h1, d);
  c.Line(w1 - 2, h1, 2, h1, e);
  c.PSet(1, h1, p);
  c.PSet(0, h1 - 1, p);
  c.Line(2, h1, 0, h1 - 2, d);
  c.Line(0, h1 - 2, 0, 2, e);
}

// The button's repaint with every rule applied as written, pixel by pixel.
class LiteralButton {
 public:
  explicit LiteralButton(SkinButton& button) : b_(button) {}

  // The picture the button would publish for `state`.
  std::shared_ptr<const Bitmap> Redraw(VisualState state) {
    canvas_.image = Bitmap(Round(b_.ScaleWidth()), Round(b_.ScaleHeight()));
    canvas_.image.Erase();
    if (b_.Checked()) state = VisualState::Checked;
    switch (static_cast<int>(b_.Style())) {
      case 0:
        Framed(state);
        break;
      case 1:
        HotTrack(state);
        break;
      case 2:
      case 3:
      case 4:
      case 5:
        Gloss(state);
        break;
      case 6:
        Capsule(state);
        break;
      default:
        break;
    }
    auto snapshot = IconWCaption(state);
    canvas_.image.Erase();
    return snapshot;
  }

 private:
  static int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
  OleColor Blend(OleColor a, OleColor b, std::int32_t p) const { return b_.BlendColors(a, b, p); }
  void Write(int x, int y, OleColor color) { canvas_.Hdc().SetPixel(x, y, color); }

  std::optional<OleColor> StateColor(VisualState state, int& w1) const {
    w1 = Round(b_.ScaleWidth() - 1);
    switch (state) {
      case VisualState::Normal:
      case VisualState::Focused:
        return b_.ColorButtonUp();
      case VisualState::Hover:
        w1 = canvas_.image.Width() - 1;
        return b_.ColorButtonHover();
      case VisualState::Pressed:
      case VisualState::Checked:
        return b_.ColorButtonDown();
    }
    return std::nullopt;
  }

  void Gloss(VisualState state) {
    int w1 = 0;
    const std::optional<OleColor> c = StateColor(state, w1);
    if (!c) return;
    const int h1 = Round(b_.ScaleHeight() - 1);
    const int r = b_.CornerRadius();
    const skinbutton::GlossParams P =
        skinbutton::MakeGlossParams(b_.Style(), r, canvas_.image.Width(), b_.ScaleHeight());
    const float ky = h1 != 0 ? static_cast<float>((100.0 - P.GlowSpreadY) / (2.0 * h1)) : 0.0f;
    const float kx = w1 != 0 ? static_cast<float>((100.0 - P.GlowSpreadX) / w1) : 0.0f;
    const std::int32_t bb = b_.BorderBrightness();
    const OleColor border = bb >= 0 ? Blend(*c, forms::kWhite, bb) : Blend(*c, forms::kBlack, -bb);
    OleColor light = forms::kBlack;
    for (int j = 0; j <= h1; ++j) {
      for (int i = 0; i <= w1 / 2; ++i) {
        if (IsInRoundRect(i, j, 1, 1, w1 - 2, h1 - 2, r)) {
          if (P.HighlightTop < j && j < P.HighlightTop + P.HighlightHeight && r != 0) {
            light = Blend(forms::kWhite, *c, (P.HighlightSlope * j) / r + P.HighlightBase);
          }
          OleColor color;
          if (IsInRoundRect(i, j, P.HighlightLeft, P.HighlightTop, P.HighlightWidth,
                            P.HighlightHeight, P.HighlightRadius)) {
            color = light;
          } else {
            const double across = static_cast<double>(kx) * (i - w1 / 2);
            const double down = static_cast<double>(ky) * (j - h1);
            const double p = std::min(std::nearbyint(across * across + down * down), 1000.0);
            color = Blend(b_.ColorBright(), *c, static_cast<std::int32_t>(p));
            if (i < r) color = Blend(forms::kBlack, color, ((i + (3 * j) / 2) * 70) / r);
          }
          Write(i, j, color);
          Write(w1 - i, j, color);
        } else if (IsInRoundRect(i, j, 0, 0, w1, h1, r)) {
          Write(i, j, border);
          Write(w1 - i, j, border);
        }
      }
    }
  }

  void Capsule(VisualState state) {
    int w1 = 0;
    const std::optional<OleColor> c = StateColor(state, w1);
    if (!c) return;
    const int h1 = Round(b_.ScaleHeight() - 1);
    const int r = b_.CornerRadius();
    const OleColor d = Blend(forms::kBlack, *c, 50);
    OleColor light = forms::kBlack;
    for (int j = 0; j <= h1; ++j) {
      if (j < r) light = Blend(forms::kWhite, *c, (j * 30) / r);
      const int v = h1 != 0 ? std::abs(((2 * j - h1) * 100) / h1) : 0;
      for (int i = 0; i <= w1 / 2; ++i) {
        if (IsInRoundRect(i, j, 1, 1, w1 - 2, h1 - 2, r)) {
          const bool a = IsInRoundRect(i, j, 4, 2, w1 - r, 2 * r - 1, (2 * r) / 3);
          const bool bx = IsInRoundRect(i, j, 4, r / 2, w1 - r, 2 * r - 1, (2 * r) / 3);
          const OleColor color = (bx || !a) ? Blend(*c, b_.ColorBright(), v) : light;
          Write(i, j, color);
          Write(w1 - i, j, color);
        } else if (IsInRoundRect(i, j, 0, 0, w1, h1, r)) {
          Write(i, j, d);
          Write(w1 - i, j, d);
        }
      }
    }
  }

  void ParentFill(int w1, int h1) {
    const std::optional<OleColor> back = forms::TranslateColor(b_.Parent().BackColor());
    if (back) canvas_.BoxFill(0, 0, w1, h1, *back);
  }

  void Framed(VisualState state) {
    const int w1 = Round(b_.ScaleWidth() - 1);
    const int h1 = Round(b_.ScaleHeight() - 1);
    ParentFill(w1, h1);
    if (state == VisualState::Pressed) {
      LiteralBand(canvas_, 0, 3, 3, 1, 0, w1, {209, 204, 193}, {229, 228, 221});
      LiteralBand(canvas_, 4, h1 - 4, h1 - 6, 0, 0, w1, {229, 228, 221}, {226, 226, 218});
      LiteralBand(canvas_, 0, 4, 3, h1 - 4, 0, w1, {226, 226, 218}, {242, 241, 238});
    } else {
      LiteralBand(canvas_, 0, h1 - 3, h1 - 3, 0, 1, w1, {255, 255, 255}, {236, 235, 230});
      LiteralBand(canvas_, 0, 3, 3, h1 - 4, 0, w1, {236, 235, 230}, {214, 208, 197});
    }
    if (state == VisualState::Focused || state == VisualState::Hover) {
      const bool focused = state == VisualState::Focused;
      const Rgb3 k1 = focused ? Rgb3{206, 231, 255} : Rgb3{255, 240, 202};
      const Rgb3 k2 = focused ? Rgb3{188, 212, 246} : Rgb3{253, 216, 137};
      const Rgb3 k3 = focused ? Rgb3{137, 173, 228} : Rgb3{248, 178, 48};
      const Rgb3 k4 = focused ? Rgb3{105, 130, 238} : Rgb3{229, 151, 0};
      canvas_.Line(0, 1, w1, 1, forms::Rgb(k1.r, k1.g, k1.b));
      canvas_.Line(0, 2, w1, 2, forms::Rgb(k2.r, k2.g, k2.b));
      for (int i = 3; i <= h1 - 3; ++i) {
        const OleColor color = BandBlend(static_cast<double>(i) / h1, k2, k3);
        canvas_.Line(0, i, 3, i, color);
        canvas_.Line(w1 - 2, i, w1, i, color);
      }
      canvas_.Line(0, h1 - 2, w1, h1 - 2, forms::Rgb(k3.r, k3.g, k3.b));
      canvas_.Line(0, h1 - 1, w1, h1 - 1, forms::Rgb(k4.r, k4.g, k4.b));
    }
    LiteralFrame(canvas_, w1, h1, {122, 149, 168}, {37, 87, 131}, {0, 60, 116});
  }

  void HotTrack(VisualState state) {
    const int w1 = Round(b_.ScaleWidth() - 1);
    const int h1 = Round(b_.ScaleHeight() - 1);
    ParentFill(w1, h1);
    if (state == VisualState::Pressed) {
      LiteralBand(canvas_, 0, 3, 3, 1, 0, w1, {220, 218, 209}, {231, 230, 224});
      LiteralBand(canvas_, 4, h1 - 4, h1 - 6, 0, 0, w1, {231, 230, 224}, {225, 224, 216});
      LiteralBand(canvas_, 0, 3, 3, h1 - 4, 0, w1, {225, 224, 216}, {235, 234, 229});
      LiteralFrame(canvas_, w1, h1, {215, 215, 204}, {179, 179, 168}, {157, 157, 146});
    } else if (state == VisualState::Hover) {
      LiteralBand(canvas_, 0, 3, 3, 1, 0, w1, {254, 254, 253}, {252, 252, 249});
      LiteralBand(canvas_, 4, h1 - 4, h1 - 6, 0, 0, w1, {252, 252, 249}, {238, 237, 229});
      LiteralBand(canvas_, 0, 3, 3, h1 - 4, 0, w1, {238, 237, 229}, {215, 210, 198});
      LiteralFrame(canvas_, w1, h1, {232, 232, 221}, {216, 216, 205}, {206, 206, 195});
    } else if (state == VisualState::Checked) {
      canvas_.BoxFill(1, 1, w1 - 1, h1 - 1, forms::kWhite);
      LiteralFrame(canvas_, w1, h1, {203, 213, 214}, {152, 175, 190}, {122, 152, 175});
    }
  }

  std::shared_ptr<const Bitmap> IconWCaption(VisualState state) {
    const forms::PictureRef& picture = b_.Picture();
    const int pw = picture ? picture->Width() : 0;
    const int ph = picture ? picture->Height() : 0;
    int tw = 0;
    int th = 0;
    const std::string& caption = b_.Caption();
    if (!caption.empty()) {
      const forms::TextExtent e = forms::GetPlatform().MeasureText(b_.GetFont(), caption);
      tw = e.width;
      th = e.height;
    }
    const int W = Round(b_.ScaleWidth());
    const int H = Round(b_.ScaleHeight());
    const int M = b_.CornerRadius() != 0 ? b_.CornerRadius() : 8;
    int px = 0;
    int py = 0;
    switch (static_cast<int>(b_.PictureAlignment())) {
      case 0:
        px = (W - pw) / 2 + 1;
        py = (H - (ph + th)) / 2;
        canvas_.currentX = std::abs(W / 2 - tw / 2);
        canvas_.currentY = std::abs(ph / 2 + H / 2 - th / 2);
        break;
      case 1:
        px = (W - pw) / 2;
        py = (H - (ph - th)) / 2;
        canvas_.currentX = std::abs(W / 2 - tw / 2);
        canvas_.currentY = std::abs(H / 2 - (ph + th) / 2);
        break;
      case 2:
      case 3:
        px = b_.PictureAlignment() == skinbutton::PicturePlacement::Left ? M : W - M - pw;
        py = (H - ph) / 2;
        canvas_.currentX = std::abs(W / 2 - tw / 2);
        canvas_.currentY = std::abs(H / 2 - th / 2);
        break;
      default:
        break;
    }
    if (state == VisualState::Pressed) {
      ++canvas_.currentX;
      ++canvas_.currentY;
      ++px;
      ++py;
    }
    if (!caption.empty()) {
      forms::TextRun run;
      run.x = canvas_.currentX;
      run.y = canvas_.currentY;
      run.text = caption;
      run.font = b_.GetFont();
      run.color = forms::TranslateColor(b_.ForeColor()).value_or(forms::kBlack);
      canvas_.image.PrintText(std::move(run));
    }
    canvas_.currentX = 0;
    canvas_.currentY += forms::GetPlatform().MeasureText(b_.GetFont(), caption).height;
    if (picture) canvas_.image.DrawPicture(*picture, px, py);
    return std::make_shared<const Bitmap>(canvas_.image);
  }

  SkinButton& b_;
  LiteralCanvas canvas_;
};

// --- Cases ---------------------------------------------------------------------------------------

class ButtonHost : public forms::Form {
 public:
  ButtonHost() : forms::Form("setupWindow"), button(*this, "countdownButton") {}
  SkinButton button;
};

// A button of the given style and size on a loaded host, the headless backend installed.
class Bench {
 public:
  Bench(std::int32_t style, int width, int height) {
    forms::SetPlatform(&platform_);
    host_ = std::make_unique<ButtonHost>();
    host_->SetBackColor(forms::Rgb(0, 0, 255));
    host_->button.Move(0, 0, width * 15, height * 15);
    host_->button.Load(*forms::PropertyBag::FromText(kSetupButton));
    host_->button.SetStyle(static_cast<skinbutton::ButtonStyle>(style));
    literal_ = std::make_unique<LiteralButton>(host_->button);
  }
  ~Bench() {
    literal_.reset();
    host_->button.Terminate();
    host_.reset();
    forms::SetPlatform(nullptr);
  }

  SkinButton& Button() { return host_->button; }
  LiteralButton& Literal() { return *literal_; }

  // Whether both ways publish the same picture (pixels and caption) in every look.
  bool Agree() {
    for (int look = 0; look <= 4; ++look) {
      const auto state = static_cast<VisualState>(look);
      Button().Redraw(state);
      const Bitmap ours = *Button().DisplayedImage();
      if (!(ours == *Literal().Redraw(state))) return false;
    }
    return true;
  }

 private:
  sim::SimPlatform platform_;
  std::unique_ptr<ButtonHost> host_;
  std::unique_ptr<LiteralButton> literal_;
};

// Mean microseconds per call of `f`, over at least 20 ms.
template <class F>
double MicrosPerCall(F&& f) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  long calls = 0;
  while (Clock::now() - start < std::chrono::milliseconds(20)) {
    for (int i = 0; i < 8; ++i) f();
    calls += 8;
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls;
}

void BM_SkinRedrawOurs(benchmark::State& state) {
  Bench bench(static_cast<std::int32_t>(state.range(0)), static_cast<int>(state.range(1)),
              static_cast<int>(state.range(2)));
  if (!bench.Agree()) {
    state.SkipWithError("our picture differs from the literal one");
    return;
  }
  for (auto _ : state) {
    bench.Button().Redraw(VisualState::Normal);
    benchmark::DoNotOptimize(bench.Button().DisplayedImage());
  }
  const double ours = MicrosPerCall([&] { bench.Button().Redraw(VisualState::Normal); });
  const double literal = MicrosPerCall([&] { bench.Literal().Redraw(VisualState::Normal); });
  state.counters["literal_us"] = literal;
  state.counters["literal/ours"] = literal / ours;
}

void BM_SkinRedrawLiteral(benchmark::State& state) {
  Bench bench(static_cast<std::int32_t>(state.range(0)), static_cast<int>(state.range(1)),
              static_cast<int>(state.range(2)));
  if (!bench.Agree()) {
    state.SkipWithError("our picture differs from the literal one");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(bench.Literal().Redraw(VisualState::Normal));
}

void RedrawCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"style", "w", "h"});
  for (int style = 0; style <= 6; ++style) {
    b->Args({style, 93, 29});
    b->Args({style, 400, 120});
  }
  b->Unit(benchmark::kMicrosecond);
}

// A ColorScheme change on the setup window's button: four colour setters and the scheme setter,
// each repainting.
void BM_SkinColorSchemeOurs(benchmark::State& state) {
  Bench bench(6, 93, 29);
  if (!bench.Agree()) {
    state.SkipWithError("our picture differs from the literal one");
    return;
  }
  using skinbutton::ColorPreset;
  ColorPreset scheme = ColorPreset::Blue;
  for (auto _ : state) {
    bench.Button().SetColorScheme(scheme);
    scheme = scheme == ColorPreset::Blue ? ColorPreset::Olive : ColorPreset::Blue;
  }
  const double ours = MicrosPerCall([&] { bench.Button().SetColorScheme(ColorPreset::Steel); });
  const double literal = MicrosPerCall([&] {
    for (int i = 0; i < 5; ++i)
      benchmark::DoNotOptimize(bench.Literal().Redraw(VisualState::Normal));
  });
  state.counters["literal_us"] = literal;
  state.counters["literal/ours"] = literal / ours;
}

void BM_SkinColorSchemeLiteral(benchmark::State& state) {
  Bench bench(6, 93, 29);
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i)
      benchmark::DoNotOptimize(bench.Literal().Redraw(VisualState::Normal));
  }
}

BENCHMARK(BM_SkinRedrawOurs)->Apply(RedrawCases);
BENCHMARK(BM_SkinRedrawLiteral)->Apply(RedrawCases);
BENCHMARK(BM_SkinColorSchemeOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinColorSchemeLiteral)->Unit(benchmark::kMicrosecond);

}  // namespace
