#include "platform/qt/QtKeyMask.h"

#include <QBitmap>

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

}  // namespace qtplatform
