#include "platform/qt/QtKeyMask.h"

#include <QPainter>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "forms/Region.h"
#include "platform/qt/QtConvert.h"

namespace qtplatform {
namespace {

// The device pixel edge at `edge` device-independent pixels: the first device pixel whose centre
// lies after it. (A centre exactly on an edge belongs to the pixel before it, as when Qt enlarges
// a picture without smoothing.)
int DeviceEdge(int edge, qreal ratio) {
  return qFloor(edge * ratio + 0.5);
}

// The same image counted in its own pixels, whatever ratio it was drawn at.
QImage InImagePixels(const QImage& image, QImage::Format format) {
  QImage converted = image.convertToFormat(format);
  converted.setDevicePixelRatio(1);
  return converted;
}

// One bit for each pixel of a row, in words of 64, set where the pixel is "other".
using RowBits = std::vector<std::uint64_t>;
constexpr int kWordBits = 64;

// Bits for a row of `width` pixels, all clear.
RowBits NewRowBits(int width) {
  return RowBits(static_cast<std::size_t>((width + kWordBits - 1) / kWordBits), 0);
}

// Marks in `bits` the pixels of `line` other than `pixel`; says whether all of them are opaque.
bool MarkOthers(const QRgb* line, int width, QRgb pixel, RowBits& bits) {
  std::fill(bits.begin(), bits.end(), 0);
  const auto mark = [&bits](int x, std::uint64_t others) {
    bits[static_cast<std::size_t>(x / kWordBits)] |= others << (x % kWordBits);
  };
  QRgb alphas = 0xFF000000u;
  int x = 0;
#if defined(__SSE2__)
  // Sixteen pixels at a time (this runs over the whole digits window each second): four
  // comparisons packed into one byte per pixel, then one bit per pixel.
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(pixel));
  __m128i allAlphas = _mm_set1_epi32(-1);
  const auto same = [&](int from) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + from));
    allAlphas = _mm_and_si128(allAlphas, four);
    return _mm_cmpeq_epi32(four, wanted);
  };
  for (; x + 16 <= width; x += 16) {
    const __m128i low = _mm_packs_epi32(same(x), same(x + 4));
    const __m128i high = _mm_packs_epi32(same(x + 8), same(x + 12));
    mark(x, ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high))) & 0xFFFFu);
  }
  for (; x + 4 <= width; x += 4) {
    mark(x, ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same(x)))) & 0xFu);
  }
  alignas(16) QRgb lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), allAlphas);
  alphas &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
  for (; x < width; ++x) {
    mark(x, line[x] != pixel ? 1 : 0);
    alphas &= line[x];
  }
  return (alphas & 0xFF000000u) == 0xFF000000u;
}

// Hands each run of set bits to `run` as its first and last pixel.
template <class Run>
void ForEachRun(const RowBits& bits, Run run) {
  int first = 0;
  std::uint64_t carry = 0;  // the last bit of the word before
  for (std::size_t word = 0; word < bits.size(); ++word) {
    const int base = static_cast<int>(word) * kWordBits;
    // A bit for each pixel where a run starts or ends (the one after its last).
    std::uint64_t edges = bits[word] ^ ((bits[word] << 1) | carry);
    while (edges != 0) {
      const int at = std::countr_zero(edges);
      if ((bits[word] >> at) & 1) {
        first = base + at;
      } else {
        run(first, base + at - 1);
      }
      edges &= edges - 1;
    }
    carry = bits[word] >> (kWordBits - 1);
  }
  if (carry != 0) run(first, static_cast<int>(bits.size()) * kWordBits - 1);
}

// The pixels of a 32-bit image other than `pixel`, as a region in image pixels: each row's runs of
// such pixels. A pixel that is not opaque is judged by `translucentIs` instead (whether it counts
// as `pixel`), where that is given.
QRegion PixelsOtherThan(const QImage& image, QRgb pixel,
                        const std::function<bool(QRgb)>& translucentIs = nullptr) {
  const int width = image.width();
  RowBits row = NewRowBits(width);
  forms::Region::Builder region;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    if (!MarkOthers(line, width, pixel, row) && translucentIs) {
      for (int x = 0; x < width; ++x) {
        if (qAlpha(line[x]) == 255) continue;
        const std::uint64_t bit = std::uint64_t{1} << (x % kWordBits);
        std::uint64_t& word = row[static_cast<std::size_t>(x / kWordBits)];
        word = translucentIs(line[x]) ? word & ~bit : word | bit;
      }
    }
    ForEachRun(row, [&](int first, int last) { region.AddSpan(y, first, last + 1); });
  }
  return ToQRegion(region.Finish());
}

enum class Cover { None, Some, All };

// How many of the pixels of `area` of the image are `pixel`: none, some or all.
Cover PixelsThatAre(const QImage& image, const QRect& area, QRgb pixel) {
  const int width = area.width();
  RowBits others = NewRowBits(width);
  // A word's bits past the width are never set: the row holds `pixel` where a word has fewer
  // bits set than it covers pixels.
  const int full = width / kWordBits;
  const std::uint64_t lastWordBits =
      width % kWordBits == 0 ? 0 : (std::uint64_t{1} << (width % kWordBits)) - 1;
  bool any = false;
  bool all = true;
  for (int y = area.top(); y <= area.bottom() && !(any && !all); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + area.left();
    MarkOthers(line, width, pixel, others);
    for (std::size_t word = 0; word < others.size(); ++word) {
      const std::uint64_t used = static_cast<int>(word) < full ? ~std::uint64_t{0} : lastWordBits;
      any |= others[word] != used;
      all &= others[word] == 0;
    }
  }
  return !any ? Cover::None : all ? Cover::All : Cover::Some;
}

}  // namespace

QSize CanvasSize(const QSize& size, qreal ratio) {
  return QSize(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
}

QImage NewCanvas(const QSize& size, qreal ratio, const QColor& fill) {
  QImage canvas(CanvasSize(size, ratio), QImage::Format_ARGB32_Premultiplied);
  canvas.setDevicePixelRatio(ratio);
  canvas.fill(fill);
  return canvas;
}

QImage RenderedContent(QWidget& window, qreal ratio) {
  QImage content = NewCanvas(window.size(), ratio);
  window.render(&content, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
  return content;
}

QRegion VisibleRegion(const QImage& content, const QColor& key) {
  if (content.isNull()) return {};
  const QRgb opaqueKey = key.rgb();
  if (content.format() == QImage::Format_ARGB32_Premultiplied) {
    // Each pixel as the screen shows it once opaque, as a conversion to RGB32 makes it, without a
    // copy of the whole window for that. Nearly all are opaque already.
    return PixelsOtherThan(content, opaqueKey, [opaqueKey](QRgb p) {
      return (qUnpremultiply(p) | 0xFF000000u) == opaqueKey;
    });
  }
  return PixelsOtherThan(InImagePixels(content, QImage::Format_RGB32), opaqueKey);
}

QRegion ToDevicePixels(const QRegion& region, qreal ratio) {
  if (ratio == 1) return region;
  QRegion result;
  for (const QRect& r : region) {
    result += QRect(QPoint(DeviceEdge(r.left(), ratio), DeviceEdge(r.top(), ratio)),
                    QPoint(DeviceEdge(r.left() + r.width(), ratio) - 1,
                           DeviceEdge(r.top() + r.height(), ratio) - 1));
  }
  return result;
}

QRegion WindowMask(const QRegion& visible) {
  if (!visible.isEmpty()) return visible;
  return QRegion(-1, -1, 1, 1);
}

void ClearKeyPixels(QImage& canvas, const QColor& key) {
  const QRgb opaqueKey = key.rgb();
  for (int y = 0; y < canvas.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      if (line[x] == opaqueKey) line[x] = 0;
    }
  }
}

QRegion OpaqueRegion(const QImage& content) {
  if (content.isNull()) return {};
  const QImage premultiplied = InImagePixels(content, QImage::Format_ARGB32_Premultiplied);
  // A fully transparent premultiplied pixel is 0 in all four channels.
  return PixelsOtherThan(premultiplied, 0);
}

void DrawText(QImage& canvas, const QFont& font, const QColor& color,
              const std::optional<QColor>& cutKey, const std::function<void(QPainter&)>& draw,
              const std::optional<QRect>& within) {
  const auto drawOn = [&](QImage& target, bool smooth, const QPoint& origin) {
    QPainter painter(&target);
    // A layer that starts at `origin` of the canvas, in device pixels.
    if (!origin.isNull()) painter.translate(-QPointF(origin) / canvas.devicePixelRatio());
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    painter.setFont(smooth ? font : Unsmoothed(font));
    painter.setPen(color);
    draw(painter);
  };
  if (!cutKey) {
    drawOn(canvas, true, QPoint());
    return;
  }
  // Only the device pixels the text can reach are compared and mended: a label's, not the whole
  // window's.
  const qreal ratio = canvas.devicePixelRatio();
  const QRect area =
      within ? QRectF(QPointF(within->topLeft()) * ratio, QSizeF(within->size()) * ratio)
                   .toAlignedRect()
                   .intersected(canvas.rect())
             : canvas.rect();
  if (area.isEmpty()) return;
  const QRgb key = cutKey->rgb();
  const Cover keyBelow = PixelsThatAre(canvas, area, key);
  // Over no key pixel (a label on a picture), smoothed text is all there is to draw.
  if (keyBelow == Cover::None) {
    drawOn(canvas, true, QPoint());
    return;
  }
  // The strokes alone, unsmoothed, on a layer of their own.
  QImage strokes(area.size(), QImage::Format_ARGB32_Premultiplied);
  strokes.setDevicePixelRatio(ratio);
  strokes.fill(Qt::transparent);
  drawOn(strokes, false, area.topLeft());
  // Each pixel that was the key colour takes the strokes instead of smoothed text: the text's
  // colour where they cover it at least half, the key elsewhere. The loops have no branch, so
  // that the compiler does several pixels at once.
  const QRgb text = color.rgb();
  const auto strokeRow = [&](int y) {
    return reinterpret_cast<const QRgb*>(strokes.constScanLine(y));
  };
  const auto canvasRow = [&](int y) {
    return reinterpret_cast<QRgb*>(canvas.scanLine(area.top() + y)) + area.left();
  };
  const int width = area.width();
  if (keyBelow == Cover::All) {
    // Over nothing but key (the digits), no pixel keeps smoothed text: it is not drawn at all.
    for (int y = 0; y < area.height(); ++y) {
      const QRgb* stroke = strokeRow(y);
      QRgb* line = canvasRow(y);
      for (int x = 0; x < width; ++x) line[x] = qAlpha(stroke[x]) >= 128 ? text : key;
    }
    return;
  }
  const QImage below = canvas.copy(area);
  drawOn(canvas, true, QPoint());
  for (int y = 0; y < area.height(); ++y) {
    const auto* under = reinterpret_cast<const QRgb*>(below.constScanLine(y));
    const QRgb* stroke = strokeRow(y);
    QRgb* line = canvasRow(y);
    for (int x = 0; x < width; ++x) {
      const QRgb mended = qAlpha(stroke[x]) >= 128 ? text : key;
      line[x] = under[x] == key ? mended : line[x];
    }
  }
}

}  // namespace qtplatform
