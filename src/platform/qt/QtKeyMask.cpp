#include "platform/qt/QtKeyMask.h"

#include <QBitmap>
#include <QPainter>
#include <QWidget>
#include <QtMath>

#include "platform/qt/QtPicture.h"

namespace qtplatform {
namespace {

QSize DeviceSize(const QSize& size, qreal ratio) {
  return QSize(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
}

// The device pixel edge at `edge` device-independent pixels: the first device pixel whose centre
// lies after it. (A centre exactly on an edge belongs to the pixel before it, as when Qt enlarges
// a picture without smoothing.)
int DeviceEdge(int edge, qreal ratio) {
  return qFloor(edge * ratio + 0.5);
}

}  // namespace

QImage RenderedContent(QWidget& window, qreal ratio) {
  QImage content(DeviceSize(window.size(), ratio), QImage::Format_RGB32);
  content.setDevicePixelRatio(ratio);
  content.fill(Qt::black);
  window.render(&content, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
  return content;
}

QRegion VisibleRegion(const QImage& content, const QColor& key) {
  if (content.isNull()) return {};
  QImage opaque = content.convertToFormat(QImage::Format_RGB32);
  // The region counts image pixels, whatever ratio the image was drawn at.
  opaque.setDevicePixelRatio(1);
  // Qt::MaskInColor (the default) is the mode that clears the key pixels in the bitmap;
  // Qt::MaskOutColor would keep only them.
  const QBitmap bitmap = QBitmap::fromImage(opaque.createMaskFromColor(key.rgb(), Qt::MaskInColor));
  return QRegion(bitmap);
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

void DrawTextUnblended(QPainter& painter, const QRect& textBox,
                       const std::function<void(QPainter&)>& drawText) {
  const qreal ratio = DeviceRatio(painter);
  // Room for bold and italic glyphs that reach out of their boxes.
  const int overhang = painter.fontMetrics().height() / 2;
  const QRect bounds = textBox.adjusted(-overhang, -overhang, overhang, overhang);
  QImage layer(DeviceSize(bounds.size(), ratio), QImage::Format_ARGB32_Premultiplied);
  layer.setDevicePixelRatio(ratio);
  layer.fill(Qt::transparent);
  {
    QPainter layerPainter(&layer);
    layerPainter.setRenderHints(painter.renderHints());
    layerPainter.setFont(painter.font());
    layerPainter.setPen(painter.pen());
    layerPainter.translate(-bounds.topLeft());
    drawText(layerPainter);
  }
  // A device pixel at least half covered is text, in exactly the pen's colour; the others are
  // left as they were.
  const QRgb text = painter.pen().color().rgb();
  for (int y = 0; y < layer.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
    for (int x = 0; x < layer.width(); ++x) line[x] = qAlpha(line[x]) >= 128 ? text : 0;
  }
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(bounds.topLeft(), layer);
  painter.restore();
}

QRegion WindowMask(const QRegion& visible) {
  if (!visible.isEmpty()) return visible;
  return QRegion(-1, -1, 1, 1);
}

}  // namespace qtplatform
