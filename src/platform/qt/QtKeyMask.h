// The shape of a window whose key-coloured pixels are cut away.
//
// Implemented features:
//  [X] The region of a rendered window that is not exactly the key colour.
//  [X] A stand-in mask for "nothing visible": an empty QRegion means "no mask" to Qt.
//  [ ] Semi-transparent edges: a pixel is either shown or cut.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>

namespace qtplatform {

// The pixels of `content` whose colour differs from `key`, in image coordinates. Needs a
// QGuiApplication (it goes through a QBitmap, as setMask does).
QRegion VisibleRegion(const QImage& content, const QColor& key);

// What to hand QWidget::setMask to show `visible`: the region itself, or, when nothing is
// visible, a single pixel outside the window, so that the window is neither seen nor clicked.
QRegion WindowMask(const QRegion& visible);

}  // namespace qtplatform
