// The see-through key colour on the Qt desktop, in the device pixels of the window's screen: the
// shape of a window whose key-coloured pixels are cut away, the pixels cleared instead where the
// window has an alpha channel, and text drawn beside them.
//
// Implemented features:
//  [X] Canvases and what a window shows, at a given number of device pixels per pixel.
//  [X] The region of a rendered window that is not exactly the key colour.
//  [X] Regions of device-independent pixels scaled to device pixels the way pictures are.
//  [X] A stand-in mask for "nothing visible": an empty QRegion means "no mask" to Qt.
//  [X] With an alpha channel: key pixels made transparent, and the region of the pixels that are
//      not fully transparent (the input shape).
//  [X] Text smoothed everywhere except over key pixels that a mask cuts away: there each device
//      pixel is either the text's colour or left as it was, at any scale, so no blend of text and
//      key colour is left as a fringe.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace qtplatform {

// The device pixels that cover `size` device-independent pixels at `ratio`, rounded up.
QSize CanvasSize(const QSize& size, qreal ratio);

// An ARGB32_Premultiplied image of `size` device-independent pixels at `ratio` device pixels per
// pixel, with enough device pixels to cover every one of them, all `fill` (transparent unless
// told).
QImage NewCanvas(const QSize& size, qreal ratio, const QColor& fill = Qt::transparent);

// What `window` shows, children included and no mask cutting anything away, with `ratio` device
// pixels per device-independent pixel (a canvas as NewCanvas makes).
QImage RenderedContent(QWidget& window, qreal ratio);

// The pixels of `content` whose colour differs from `key`, in image pixels (device pixels at
// whatever ratio it was drawn).
QRegion VisibleRegion(const QImage& content, const QColor& key);

// `region` of device-independent pixels as device pixels at `ratio`: each device pixel belongs
// to the pixel its centre lies in, as when a picture is enlarged without smoothing. At a whole
// ratio every pixel becomes a ratio x ratio block.
QRegion ToDevicePixels(const QRegion& region, qreal ratio);

// What to hand QWidget::setMask to show `visible`: the region itself, or, when nothing is
// visible, a single pixel outside the window, so that the window is neither seen nor clicked.
QRegion WindowMask(const QRegion& visible);

// Makes every pixel of exactly `key` fully transparent. `canvas` is ARGB32_Premultiplied.
void ClearKeyPixels(QImage& canvas, const QColor& key);

// The pixels of `content` that are not fully transparent, in image pixels.
QRegion OpaqueRegion(const QImage& content);

// Draws text on `canvas` (ARGB32_Premultiplied, at any device pixel ratio) with `draw`, which
// gets a painter set up with `font` and `color`. The text is smoothed, except over pixels of
// exactly `cutKey`, the colour a window mask cuts away: there a device pixel at least half covered
// by the unsmoothed strokes takes `color` and every other one stays the key. (Qt smooths large
// glyphs on a screen of more than one device pixel per pixel even in a font that asks for none.)
// `within`, in the canvas's device-independent pixels, bounds what `draw` draws where that is
// known: only those pixels are then compared with the key.
void DrawText(QImage& canvas, const QFont& font, const QColor& color,
              const std::optional<QColor>& cutKey, const std::function<void(QPainter&)>& draw,
              const std::optional<QRect>& within = std::nullopt);

}  // namespace qtplatform
