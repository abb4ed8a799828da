// The shape of a window whose key-coloured pixels are cut away, in the device pixels of its
// screen.
//
// Implemented features:
//  [X] What a window shows, rendered at a given number of device pixels per pixel.
//  [X] The region of a rendered window that is not exactly the key colour.
//  [X] Regions of device-independent pixels scaled to device pixels the way pictures are.
//  [X] Text drawn with each device pixel in the text's colour or untouched, at any scale.
//  [X] A stand-in mask for "nothing visible": an empty QRegion means "no mask" to Qt.
//  [ ] Semi-transparent edges: a pixel is either shown or cut.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>

class QPainter;
class QWidget;

namespace qtplatform {

// What `window` shows, children included and no mask cutting anything away, with `ratio` device
// pixels per device-independent pixel.
QImage RenderedContent(QWidget& window, qreal ratio);

// The pixels of `content` whose colour differs from `key`, in image coordinates. Needs a
// QGuiApplication (it goes through a QBitmap, as setMask does).
QRegion VisibleRegion(const QImage& content, const QColor& key);

// `region` of device-independent pixels as device pixels at `ratio`: each device pixel belongs
// to the pixel its centre lies in, as when a picture is enlarged without smoothing. At a whole
// ratio every pixel becomes a ratio x ratio block.
QRegion ToDevicePixels(const QRegion& region, qreal ratio);

// Runs `drawText` (text in the painter's font and pen) and puts what it drew on `painter` with
// every device pixel either in the pen's colour or left as it was. Qt smooths large glyphs on a
// screen of more than one device pixel per pixel even in a font that asks for none, and on a key
// colour such a blend is neither cut away nor the text's colour. `textBox` holds the text's
// layout boxes; glyphs may reach a little beyond.
void DrawTextUnblended(QPainter& painter, const QRect& textBox,
                       const std::function<void(QPainter&)>& drawText);

// What to hand QWidget::setMask to show `visible`: the region itself, or, when nothing is
// visible, a single pixel outside the window, so that the window is neither seen nor clicked.
QRegion WindowMask(const QRegion& visible);

}  // namespace qtplatform
