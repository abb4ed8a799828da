// The see-through key colour on the Qt desktop: the shape of a window whose key-coloured pixels
// are cut away, the pixels cleared instead where the window has an alpha channel, and text drawn
// beside them.
//
// Implemented features:
//  [X] The region of a rendered window that is not exactly the key colour.
//  [X] A stand-in mask for "nothing visible": an empty QRegion means "no mask" to Qt.
//  [X] With an alpha channel: key pixels made transparent, and the region of the pixels that are
//      not fully transparent (the input shape).
//  [X] Text smoothed everywhere except over key pixels that a mask cuts away: there the strokes
//      stay unsmoothed, so no blend of text and key colour is left as a fringe.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <functional>
#include <optional>

class QPainter;

namespace qtplatform {

// The pixels of `content` whose colour differs from `key`, in image coordinates. Needs a
// QGuiApplication (it goes through a QBitmap, as setMask does).
QRegion VisibleRegion(const QImage& content, const QColor& key);

// What to hand QWidget::setMask to show `visible`: the region itself, or, when nothing is
// visible, a single pixel outside the window, so that the window is neither seen nor clicked.
QRegion WindowMask(const QRegion& visible);

// Makes every pixel of exactly `key` fully transparent. `canvas` is ARGB32_Premultiplied.
void ClearKeyPixels(QImage& canvas, const QColor& key);

// The pixels of `content` that are not fully transparent, in image coordinates.
QRegion OpaqueRegion(const QImage& content);

// Draws text on `canvas` (ARGB32_Premultiplied) with `draw`, which gets a painter set up with
// `font` and `color`. The text is smoothed, except over pixels of exactly `cutKey`, the colour a
// window mask cuts away: there the unsmoothed strokes are kept.
void DrawText(QImage& canvas, const QFont& font, const QColor& color,
              const std::optional<QColor>& cutKey, const std::function<void(QPainter&)>& draw);

}  // namespace qtplatform
