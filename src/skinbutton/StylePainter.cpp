#include "skinbutton/StylePainter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

#include "skinbutton/PaintMath.h"
#include "skinbutton/RoundRect.h"

namespace skinbutton {
namespace {

using forms::OleColor;

// --- Rounded styles ------------------------------------------------------------------------------

// Writes a pixel of the left half and then its mirror at w1 - i; both clip to the canvas.
inline void WriteMirrored(forms::Bitmap& canvas, std::int32_t x0, std::int32_t y0, std::int32_t w1,
                          std::int32_t i, std::int32_t j, OleColor color) {
  const std::int32_t y = y0 + j;
  const std::int32_t left = x0 + i;
  const std::int32_t right = x0 + w1 - i;
  if (canvas.Contains(left, y) && canvas.Contains(right, y)) [[likely]] {
    canvas.Set(left, y, color);
    canvas.Set(right, y, color);
  } else {
    canvas.SetPixel(left, y, color);
    canvas.SetPixel(right, y, color);
  }
}

// Paints the run of left-half columns first..last of row j and its mirror in one colour.
void FillMirrored(forms::Bitmap& canvas, std::int32_t x0, std::int32_t y0, std::int32_t w1,
                  std::int32_t first, std::int32_t last, std::int32_t j, OleColor color) {
  canvas.FillBox(x0 + first, y0 + j, x0 + last, y0 + j, color);
  canvas.FillBox(x0 + w1 - last, y0 + j, x0 + w1 - first, y0 + j, color);
}

// The left-half columns where every one of `tests` answers by the row alone (see
// RoundRectHitTest::MiddleBegin), from `from` on; empty when begin > end.
struct Middle {
  std::int32_t begin;
  std::int32_t end;
};

Middle MiddleOf(std::initializer_list<const RoundRectHitTest*> tests, std::int64_t from,
                std::int32_t half) {
  std::int64_t begin = std::max<std::int64_t>(from, 0);
  std::int64_t end = half;
  for (const RoundRectHitTest* test : tests) {
    begin = std::max(begin, test->MiddleBegin());
    end = std::min(end, test->MiddleEnd());
  }
  if (begin > end) return {-1, -2};  // no column is -1
  return {static_cast<std::int32_t>(begin), static_cast<std::int32_t>(end)};
}

// A quotient whose divisor can be zero on a control one pixel wide or high. There the term it
// scales is zero too (the only column is the centre, the only row the bottom), so 0 stands in.
float SingleQuotient(std::int32_t dividend, std::int64_t divisor) {
  if (divisor == 0) return 0.0f;
  return static_cast<float>(static_cast<double>(dividend) / static_cast<double>(divisor));
}

// A blend percentage worked out in 64 bits; BlendRgb bounds it to 0..100 in any case.
std::int32_t Percent(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, 100));
}

// --- Framed and hot-track styles -----------------------------------------------------------------

struct Rgb3 {
  int red;
  int green;
  int blue;
};

constexpr OleColor ToOle(Rgb3 c) {
  return forms::Rgb(c.red, c.green, c.blue);
}

// One channel of a band: t·to + from − t·from in double precision, in that order, rounded half to
// even. t is not bounded, so a band may overshoot its end colour; the channel stays in 0..255.
int BandChannel(double t, int from, int to) {
  return std::clamp(RoundHalfEven(t * to + from - t * from), 0, 255);
}

OleColor BandColor(double t, Rgb3 from, Rgb3 to) {
  return forms::Rgb(BandChannel(t, from.red, to.red), BandChannel(t, from.green, to.green),
                    BandChannel(t, from.blue, to.blue));
}

// A gradient band: for i = first..last a horizontal line on row i + rowOffset from column left to
// column right, coloured at t = i / divisor. A zero divisor only occurs with the single step
// i = 0 (band A of a 4-pixel-high control); that step takes the start colour.
struct Band {
  int first;
  int last;
  int divisor;
  int rowOffset;
  int left;
  int right;
  Rgb3 from;
  Rgb3 to;
};

void DrawBand(Canvas& canvas, const Band& band) {
  for (int i = band.first; i <= band.last; ++i) {
    const double t = band.divisor != 0 ? static_cast<double>(i) / band.divisor : 0.0;
    canvas.Line(band.left, i + band.rowOffset, band.right, i + band.rowOffset,
                BandColor(t, band.from, band.to));
  }
}

struct FrameColors {
  Rgb3 corner;    // P: the two pixels beside each cut corner
  Rgb3 diagonal;  // D
  Rgb3 edge;      // E
};

// The four sides clockwise from the top, each with its corner pixels, its diagonal and its edge.
// The outermost corner pixels are never drawn.
void DrawCutCornerFrame(Canvas& canvas, int w1, int h1, const FrameColors& colors) {
  const OleColor p = ToOle(colors.corner);
  const OleColor d = ToOle(colors.diagonal);
  const OleColor e = ToOle(colors.edge);
  // Top-left corner, top edge.
  canvas.PSet(0, 1, p);
  canvas.PSet(1, 0, p);
  canvas.Line(0, 2, 2, 0, d);
  canvas.Line(2, 0, w1 - 2, 0, e);
  // Top-right corner, right edge.
  canvas.PSet(w1 - 1, 0, p);
  canvas.PSet(w1, 1, p);
  canvas.Line(w1 - 2, 0, w1, 2, d);
  canvas.Line(w1, 2, w1, h1 - 2, e);
  // Bottom-right corner, bottom edge.
  canvas.PSet(w1, h1 - 1, p);
  canvas.PSet(w1 - 1, h1, p);
  canvas.Line(w1, h1 - 2, w1 - 2, h1, d);
  canvas.Line(w1 - 2, h1, 2, h1, e);
  // Bottom-left corner, left edge.
  canvas.PSet(1, h1, p);
  canvas.PSet(0, h1 - 1, p);
  canvas.Line(2, h1, 0, h1 - 2, d);
  canvas.Line(0, h1 - 2, 0, 2, e);
}

void FillParentBackground(Canvas& canvas, int w1, int h1, std::optional<OleColor> parentBack) {
  // Without a usable parent colour the fill is skipped and drawing goes on.
  if (parentBack) canvas.BoxFill(0, 0, w1, h1, *parentBack);
}

struct Ring {
  Rgb3 k1;
  Rgb3 k2;
  Rgb3 k3;
  Rgb3 k4;
};

constexpr Ring kFocusRing{{206, 231, 255}, {188, 212, 246}, {137, 173, 228}, {105, 130, 238}};
constexpr Ring kHoverRing{{255, 240, 202}, {253, 216, 137}, {248, 178, 48}, {229, 151, 0}};

void DrawRing(Canvas& canvas, int w1, int h1, const Ring& ring) {
  // Two rows along the top.
  canvas.Line(0, 1, w1, 1, ToOle(ring.k1));
  canvas.Line(0, 2, w1, 2, ToOle(ring.k2));
  // Side strokes shading from k2 to k3; t never reaches 0 or 1.
  for (int i = 3; i <= h1 - 3; ++i) {
    const OleColor color = BandColor(static_cast<double>(i) / h1, ring.k2, ring.k3);
    canvas.Line(0, i, 3, i, color);
    canvas.Line(w1 - 2, i, w1, i, color);
  }
  // Two rows along the bottom.
  canvas.Line(0, h1 - 2, w1, h1 - 2, ToOle(ring.k3));
  canvas.Line(0, h1 - 1, w1, h1 - 1, ToOle(ring.k4));
}

// The pressed and hover faces of style 1: three bands, then the frame.
struct HotTrackSet {
  Rgb3 top;
  Rgb3 upper;
  Rgb3 lower;
  Rgb3 bottom;
  FrameColors frame;
};

constexpr HotTrackSet kHotTrackPressed{{220, 218, 209},
                                       {231, 230, 224},
                                       {225, 224, 216},
                                       {235, 234, 229},
                                       {{215, 215, 204}, {179, 179, 168}, {157, 157, 146}}};
constexpr HotTrackSet kHotTrackHover{{254, 254, 253},
                                     {252, 252, 249},
                                     {238, 237, 229},
                                     {215, 210, 198},
                                     {{232, 232, 221}, {216, 216, 205}, {206, 206, 195}}};
constexpr FrameColors kHotTrackCheckedFrame{{203, 213, 214}, {152, 175, 190}, {122, 152, 175}};
// A named constant rather than a temporary in the call: with a temporary, mingw-w64's GCC 12 at
// -Os drew this frame in wrong colours (three painting tests failed in the Windows build).
constexpr FrameColors kFramedFrame{{122, 149, 168}, {37, 87, 131}, {0, 60, 116}};

void DrawHotTrackFace(Canvas& canvas, int w1, int h1, const HotTrackSet& set) {
  DrawBand(canvas, {0, 3, 3, 1, 0, w1, set.top, set.upper});
  // Row 0 is left to the frame; t starts at 4 / (h1 − 6).
  DrawBand(canvas, {4, h1 - 4, h1 - 6, 0, 0, w1, set.upper, set.lower});
  DrawBand(canvas, {0, 3, 3, h1 - 4, 0, w1, set.lower, set.bottom});
  DrawCutCornerFrame(canvas, w1, h1, set.frame);
}

}  // namespace

// --- Gloss styles --------------------------------------------------------------------------------

GlossParams MakeGlossParams(ButtonStyle style, std::int32_t radius, std::int32_t canvasWidth,
                            double controlHeight) {
  const std::int32_t r = radius;
  GlossParams p;
  switch (style) {
    case ButtonStyle::GlossBand:
      p.HighlightSlope = 50;
      p.HighlightLeft = RoundHalfEven(r / 2.0);
      p.HighlightTop = 1;
      p.HighlightRadius = r / 2;
      p.HighlightHeight = r;
      p.GlowSpreadX = 100;
      p.GlowSpreadY = 60;
      break;
    case ButtonStyle::GlossTile:
      p.HighlightSlope = 70;
      p.HighlightLeft = r / 3;
      p.HighlightTop = 0;
      p.HighlightRadius = 5;
      p.HighlightHeight = 10;
      p.GlowSpreadX = 100;
      // A control without height paints nothing, so the cap stands in for the undefined quotient.
      p.GlowSpreadY =
          controlHeight != 0 ? std::min(RoundHalfEven(100.0 - 700.0 / controlHeight), 80) : 80;
      break;
    case ButtonStyle::GlossSteep:
      p.HighlightSlope = 70;
      p.HighlightLeft = r / 3 - 1;
      p.HighlightTop = 0;
      p.HighlightRadius = r / 2;
      p.HighlightHeight = r - 2;
      p.GlowSpreadX = 100;
      p.GlowSpreadY = 70;
      break;
    case ButtonStyle::GlossDome:
      p.HighlightSlope = 50;
      p.HighlightLeft = RoundHalfEven(-r / 2.0);
      p.HighlightTop = -r - 2;
      p.HighlightRadius = r;
      p.HighlightHeight = 2 * r + 1;
      p.GlowSpreadX = 80;
      p.GlowSpreadY = 70;
      break;
    default:
      return p;
  }
  p.HighlightWidth = RoundHalfEven(static_cast<double>(canvasWidth) + 2.0 * r);
  return p;
}

void PaintGlossButton(forms::Bitmap& canvas, std::int32_t x0, std::int32_t y0, std::int32_t w1,
                      std::int32_t h1, std::int32_t radius, OleColor face, OleColor bright,
                      std::int32_t borderBrightness, const GlossParams& params) {
  const std::int32_t r = radius;
  const GlossParams& P = params;
  // Glow falloff per pixel, kept in single precision.
  const float ky = SingleQuotient(100 - P.GlowSpreadY, 2 * std::int64_t{h1});
  const float kx = SingleQuotient(100 - P.GlowSpreadX, w1);
  const OleColor border = borderBrightness >= 0 ? BlendRgb(face, forms::kWhite, borderBrightness)
                                                : BlendRgb(face, forms::kBlack, -borderBrightness);
  const RoundRectHitTest ring(1, 1, w1 - 2, h1 - 2, r);
  const RoundRectHitTest outer(0, 0, w1, h1, r);
  const RoundRectHitTest highlight(P.HighlightLeft, P.HighlightTop, P.HighlightWidth,
                                   P.HighlightHeight, P.HighlightRadius);
  const std::int32_t half = w1 / 2;
  if (half < 0 || h1 < 0) return;

  // The glow for every percentage, and the sideways term of each column.
  std::array<OleColor, 101> glow{};
  for (std::int32_t p = 0; p <= 100; ++p)
    glow[static_cast<std::size_t>(p)] = BlendRgb(bright, face, p);
  std::vector<double> across(static_cast<std::size_t>(half) + 1);
  for (std::int32_t i = 0; i <= half; ++i) {
    const double term = static_cast<double>(kx) * (std::int64_t{i} - x0 - half);
    across[static_cast<std::size_t>(i)] = term * term;
  }

  // Clear of the corners, and right of the darkened columns, only the glow changes along a row;
  // without sideways fade it does not change at all.
  const Middle middle = MiddleOf({&ring, &outer, &highlight}, r, half);
  const bool flatRows = P.GlowSpreadX == 100;

  OleColor light = forms::kBlack;
  for (std::int32_t j = 0; j <= h1; ++j) {
    const double term = static_cast<double>(ky) * (std::int64_t{j} - y0 - h1);
    const double down = term * term;
    // The highlight colour follows the row, taken at the row's first pixel inside the ring.
    bool lightDue =
        P.HighlightTop < j && j < std::int64_t{P.HighlightTop} + P.HighlightHeight && r != 0;
    // The colour of column i in this row, or none where it is left untouched.
    const auto colorAt = [&](std::int32_t i, bool inRing, bool inHighlight,
                             bool onOuter) -> std::optional<OleColor> {
      if (inRing) {
        if (lightDue) {
          light = BlendRgb(forms::kWhite, face,
                           Percent(std::int64_t{P.HighlightSlope} * j / r + P.HighlightBase));
          lightDue = false;
        }
        if (inHighlight) return light;
        // Body: the glow by distance from the bottom centre (percentages past 100 are 100).
        const double distance = std::min(across[static_cast<std::size_t>(i)] + down, 1000.0);
        OleColor color = glow[static_cast<std::size_t>(std::min(RoundHalfEven(distance), 100))];
        // Darker outer columns near the top.
        if (i < r) {
          color = BlendRgb(forms::kBlack, color,
                           Percent((std::int64_t{i} + (3 * std::int64_t{j}) / 2) * 70 / r));
        }
        return color;
      }
      // Border ring.
      if (onOuter) return border;
      return std::nullopt;
    };
    for (std::int32_t i = 0; i <= half; ++i) {
      if (i == middle.begin) {
        const bool inRing = ring.RowInside(j);
        const bool inHighlight = highlight.RowInside(j);
        const bool onOuter = outer.RowInside(j);
        if (flatRows) {
          if (const auto color = colorAt(i, inRing, inHighlight, onOuter)) {
            FillMirrored(canvas, x0, y0, w1, middle.begin, middle.end, j, *color);
          }
        } else {
          for (; i <= middle.end; ++i) {
            if (const auto color = colorAt(i, inRing, inHighlight, onOuter)) {
              WriteMirrored(canvas, x0, y0, w1, i, j, *color);
            }
          }
        }
        i = middle.end;
        continue;
      }
      const bool inRing = ring(i, j);
      if (const auto color =
              colorAt(i, inRing, inRing && highlight(i, j), !inRing && outer(i, j))) {
        WriteMirrored(canvas, x0, y0, w1, i, j, *color);
      }
    }
  }
}

// --- Capsule style -------------------------------------------------------------------------------

void PaintCapsuleButton(forms::Bitmap& canvas, std::int32_t x0, std::int32_t y0, std::int32_t w1,
                        std::int32_t h1, std::int32_t radius, OleColor face, OleColor bright) {
  const std::int32_t r = radius;
  const OleColor outline = BlendRgb(forms::kBlack, face, 50);
  const RoundRectHitTest body(1, 1, w1 - 2, h1 - 2, r);
  const RoundRectHitTest outer(0, 0, w1, h1, r);
  // The crescent is what lies inside A but not inside the same rectangle moved down (Bx).
  const RoundRectHitTest upper(4, 2, w1 - r, 2 * r - 1, (2 * r) / 3);
  const RoundRectHitTest lower(4, r / 2, w1 - r, 2 * r - 1, (2 * r) / 3);
  const std::int32_t half = w1 / 2;

  // Clear of all four rectangles' corners a row has one colour.
  const Middle middle = MiddleOf({&body, &outer, &upper, &lower}, 0, half);

  OleColor light = forms::kBlack;
  for (std::int32_t j = 0; j <= h1; ++j) {
    // Crescent colour: white at the top row, 30 % of the way to the face at row r.
    if (j < r) light = BlendRgb(forms::kWhite, face, Percent(std::int64_t{j} * 30 / r));
    // Body colour: the face in the middle row, `bright` at the top and bottom rows. A control one
    // pixel high has no body, so its single row needs no quotient.
    const std::int64_t v = h1 != 0 ? std::llabs(((2 * std::int64_t{j} - h1) * 100) / h1) : 0;
    const OleColor shade = BlendRgb(face, bright, Percent(v));
    const auto colorAt = [&](bool inBody, bool inUpper, bool inLower,
                             bool onOuter) -> std::optional<OleColor> {
      if (inBody) return inUpper && !inLower ? light : shade;
      if (onOuter) return outline;
      return std::nullopt;
    };
    for (std::int32_t i = 0; i <= half; ++i) {
      if (i == middle.begin) {
        if (const auto color = colorAt(body.RowInside(j), upper.RowInside(j), lower.RowInside(j),
                                       outer.RowInside(j))) {
          FillMirrored(canvas, x0, y0, w1, middle.begin, middle.end, j, *color);
        }
        i = middle.end;
        continue;
      }
      const bool inBody = body(i, j);
      if (const auto color = colorAt(inBody, inBody && upper(i, j), inBody && lower(i, j),
                                     !inBody && outer(i, j))) {
        WriteMirrored(canvas, x0, y0, w1, i, j, *color);
      }
    }
  }
}

void PaintCapsuleFocusMark(forms::Bitmap& canvas, std::int32_t w1, std::int32_t h1,
                           std::int32_t radius, OleColor color) {
  const std::int32_t left = radius;
  const std::int32_t right = w1 - radius;
  const std::int32_t top = radius / 2 + 2;
  const std::int32_t bottom = h1 - top;
  // The body as PaintCapsuleButton paints it: each right-half pixel mirrors one of the left half.
  const RoundRectHitTest body(1, 1, w1 - 2, h1 - 2, radius);
  const auto dot = [&](std::int32_t x, std::int32_t y) {
    if ((x - left + y - top) % 2 != 0) return;
    if (body(std::min(x, w1 - x), y)) canvas.SetPixel(x, y, color);
  };
  // Top and bottom rows, then the two sides between them.
  for (std::int32_t x = left; x <= right; ++x) {
    dot(x, top);
    dot(x, bottom);
  }
  for (std::int32_t y = top + 1; y < bottom; ++y) {
    dot(left, y);
    dot(right, y);
  }
}

// --- Framed and hot-track styles -----------------------------------------------------------------

void PaintFramedButton(Canvas& canvas, std::int32_t w1, std::int32_t h1,
                       std::optional<OleColor> parentBack, VisualState state) {
  FillParentBackground(canvas, w1, h1, parentBack);
  // Face.
  if (state == VisualState::Pressed) {
    DrawBand(canvas, {0, 3, 3, 1, 0, w1, {209, 204, 193}, {229, 228, 221}});
    DrawBand(canvas, {4, h1 - 4, h1 - 6, 0, 0, w1, {229, 228, 221}, {226, 226, 218}});
    // Five rows with divisor 3: the last one goes past its end colour.
    DrawBand(canvas, {0, 4, 3, h1 - 4, 0, w1, {226, 226, 218}, {242, 241, 238}});
  } else {
    // Band A starts at column 1; column 0 keeps the background until the frame covers it.
    DrawBand(canvas, {0, h1 - 3, h1 - 3, 0, 1, w1, {255, 255, 255}, {236, 235, 230}});
    DrawBand(canvas, {0, 3, 3, h1 - 4, 0, w1, {236, 235, 230}, {214, 208, 197}});
  }
  // Inner ring.
  if (state == VisualState::Focused) DrawRing(canvas, w1, h1, kFocusRing);
  if (state == VisualState::Hover) DrawRing(canvas, w1, h1, kHoverRing);
  // Frame.
  DrawCutCornerFrame(canvas, w1, h1, kFramedFrame);
}

void PaintHotTrackButton(Canvas& canvas, std::int32_t w1, std::int32_t h1,
                         std::optional<OleColor> parentBack, VisualState state) {
  FillParentBackground(canvas, w1, h1, parentBack);
  switch (state) {
    case VisualState::Pressed:
      DrawHotTrackFace(canvas, w1, h1, kHotTrackPressed);
      break;
    case VisualState::Hover:
      DrawHotTrackFace(canvas, w1, h1, kHotTrackHover);
      break;
    case VisualState::Checked:
      // White face, light blue-grey frame.
      canvas.BoxFill(1, 1, w1 - 1, h1 - 1, forms::kWhite);
      DrawCutCornerFrame(canvas, w1, h1, kHotTrackCheckedFrame);
      break;
    default:
      // Normal and Focused show the parent's background alone.
      break;
  }
}

}  // namespace skinbutton
