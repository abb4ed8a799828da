#include "platform/qt/QtKeyMask.h"

#include <QPainter>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <utility>
#include <vector>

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

// The pixels of a 32-bit image other than `pixel`, as a region in image pixels: each row's runs of
// such pixels, rows with the same runs taken together as one band. `is` tells which pixels count
// as `pixel` (itself among them).
template <typename Is>
QRegion PixelsOtherThan(const QImage& image, QRgb pixel, Is is) {
  std::vector<QRect> rects;
  std::vector<std::pair<int, int>> band;  // runs as [first, last]
  std::vector<std::pair<int, int>> runs;
  int bandTop = 0;
  const auto closeBand = [&](int end) {
    for (const auto& [first, last] : band) {
      rects.emplace_back(QPoint(first, bandTop), QPoint(last, end - 1));
    }
  };
  const int width = image.width();
  // Whether a block of pixels from `at` is all `pixel`, tested at once: most of a window is long
  // runs of one pixel (the key around the digits).
  constexpr int kBlock = 8;
  const auto blockIs = [pixel](const QRgb* at) {
    QRgb differ = 0;
    for (int i = 0; i < kBlock; ++i) differ |= at[i] ^ pixel;
    return differ == 0;
  };
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    runs.clear();
    for (int x = 0; x < width;) {
      while (x + kBlock <= width && blockIs(line + x)) x += kBlock;
      if (x == width) break;
      if (is(line[x])) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < width && !is(line[x])) ++x;
      runs.emplace_back(first, x - 1);
    }
    if (runs != band) {
      closeBand(y);
      band.swap(runs);
      bandTop = y;
    }
  }
  closeBand(image.height());
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

enum class Cover { None, Some, All };

// How many of the image's pixels are `pixel`: none, some or all.
Cover PixelsThatAre(const QImage& image, QRgb pixel) {
  const int width = image.width();
  bool any = false;
  bool all = true;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // A whole row at a time, without stopping early, in whole numbers rather than flags: the
    // compiler does several pixels at once.
    QRgb differ = 0;
    QRgb same = 0;
    for (int x = 0; x < width; ++x) {
      differ |= line[x] ^ pixel;
      same |= line[x] == pixel ? 1u : 0u;
    }
    any |= same != 0;
    all &= differ == 0;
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
      return p == opaqueKey || (qAlpha(p) != 255 && (qUnpremultiply(p) | 0xFF000000u) == opaqueKey);
    });
  }
  return PixelsOtherThan(InImagePixels(content, QImage::Format_RGB32), opaqueKey,
                         [opaqueKey](QRgb p) { return p == opaqueKey; });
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
  return PixelsOtherThan(premultiplied, 0, [](QRgb p) { return p == 0; });
}

void DrawText(QImage& canvas, const QFont& font, const QColor& color,
              const std::optional<QColor>& cutKey, const std::function<void(QPainter&)>& draw,
              const std::optional<QRect>& within) {
  const auto drawOn = [&](QImage& target, bool smooth, const QPoint& origin) {
    QPainter painter(&target);
    // A layer that starts at `origin` of the canvas, in device pixels.
    if (!origin.isNull()) painter.translate(-QPointF(origin) / canvas.devicePixelRatio());
    QFont styled = font;
    if (!smooth) styled.setStyleStrategy(QFont::NoAntialias);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    painter.setFont(styled);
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
  const QImage below = canvas.copy(area);
  const Cover keyBelow = PixelsThatAre(below, key);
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
  // Then smoothed on the canvas; each pixel that was the key colour takes the strokes instead:
  // the text's colour where they cover it at least half, the key elsewhere. Over nothing but key
  // (the digits) no pixel keeps the smoothed text, which is then not drawn at all.
  if (keyBelow != Cover::All) drawOn(canvas, true, QPoint());
  const QRgb text = color.rgb();
  const int width = area.width();
  for (int y = 0; y < area.height(); ++y) {
    const auto* under = reinterpret_cast<const QRgb*>(below.constScanLine(y));
    const auto* stroke = reinterpret_cast<const QRgb*>(strokes.constScanLine(y));
    auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(area.top() + y)) + area.left();
    // Without a branch, so that the compiler can do several pixels at once.
    for (int x = 0; x < width; ++x) {
      const QRgb mended = qAlpha(stroke[x]) >= 128 ? text : key;
      line[x] = under[x] == key ? mended : line[x];
    }
  }
}

}  // namespace qtplatform
