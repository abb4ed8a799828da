#include "platform/qt/QtKeyMask.h"

#include <QBitmap>
#include <QPainter>

namespace qtplatform {

QRegion VisibleRegion(const QImage& content, const QColor& key) {
  if (content.isNull()) return {};
  const QImage opaque = content.convertToFormat(QImage::Format_RGB32);
  // Qt::MaskInColor (the default) is the mode that clears the key pixels in the bitmap;
  // Qt::MaskOutColor would keep only them.
  const QBitmap bitmap = QBitmap::fromImage(opaque.createMaskFromColor(key.rgb(), Qt::MaskInColor));
  return QRegion(bitmap);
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
  const QImage premultiplied = content.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A fully transparent premultiplied pixel is 0 in all four channels.
  return QRegion(QBitmap::fromImage(premultiplied.createMaskFromColor(0, Qt::MaskInColor)));
}

void DrawText(QImage& canvas, const QFont& font, const QColor& color,
              const std::optional<QColor>& cutKey, const std::function<void(QPainter&)>& draw) {
  const auto drawOn = [&](QImage& target, bool smooth) {
    QPainter painter(&target);
    QFont styled = font;
    if (!smooth) styled.setStyleStrategy(QFont::NoAntialias);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    painter.setFont(styled);
    painter.setPen(color);
    draw(painter);
  };
  if (!cutKey) {
    drawOn(canvas, true);
    return;
  }
  // Drawn both ways; each pixel that was the key colour takes the unsmoothed result.
  const QImage below = canvas.copy();
  QImage unsmoothed = canvas.copy();
  drawOn(unsmoothed, false);
  drawOn(canvas, true);
  const QRgb key = cutKey->rgb();
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* under = reinterpret_cast<const QRgb*>(below.constScanLine(y));
    const auto* plain = reinterpret_cast<const QRgb*>(unsmoothed.constScanLine(y));
    auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      if (under[x] == key) line[x] = plain[x];
    }
  }
}

}  // namespace qtplatform
