// The form window's painting: its background and picture, labels and frames, drawn into one
// canvas in device pixels.
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <optional>

#include "forms/LabelLayout.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtKeyMask.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtWindow.h"

namespace qtplatform {

void FormWindow::paintEvent(QPaintEvent* /*event*/) {
  if (form_ == nullptr) return;
  QPainter painter(this);
  // Every pixel is replaced, transparent ones too.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const qreal ratio = DeviceRatio(painter);
  const bool canvasFits = !canvas_.isNull() && canvas_.devicePixelRatio() == ratio &&
                          canvas_.size() == CanvasSize(size(), ratio);
  painter.drawImage(QPoint(0, 0), canvasFits ? canvas_ : Canvas(ratio));
}

std::optional<QColor> FormWindow::KeyColor() const {
  if (!form_->KeyColor()) return std::nullopt;
  return Resolved(*form_->KeyColor());
}

QImage FormWindow::Canvas(qreal ratio) const {
  // Background in every device pixel, then the picture unscaled at the top-left: its transparent
  // pixels leave the background colour.
  QImage canvas = NewCanvas(size(), ratio, Resolved(form_->BackColor()));
  {
    QPainter painter(&canvas);
    picture_.Draw(painter, QPoint(0, 0));
  }
  const std::optional<QColor> key = KeyColor();
  if (alphaSeeThrough_ && key) ClearKeyPixels(canvas, *key);
  // With an alpha channel, text over the see-through pixels blends with what lies below.
  const std::optional<QColor> cutKey = alphaSeeThrough_ ? std::nullopt : key;
  // Labels and frames in their order on the form, later ones on top.
  for (const forms::Control* control : form_->Controls()) {
    if (!control->Visible()) continue;
    if (control->Kind() == forms::ControlKind::Label) {
      PaintLabel(canvas, static_cast<const forms::Label&>(*control), cutKey);
    } else if (control->Kind() == forms::ControlKind::Frame) {
      PaintFrame(canvas, static_cast<const forms::Frame&>(*control));
    }
  }
  if (alphaSeeThrough_ && form_->WindowRegion()) {
    // Outside the region, device pixel by device pixel as a window shape would cut it.
    const QRegion inside = ToDevicePixels(ToQRegion(*form_->WindowRegion()), ratio);
    canvas.setDevicePixelRatio(1);
    {
      QPainter painter(&canvas);
      painter.setClipRegion(QRegion(canvas.rect()).subtracted(inside));
      painter.setCompositionMode(QPainter::CompositionMode_Clear);
      painter.fillRect(canvas.rect(), Qt::transparent);
    }
    canvas.setDevicePixelRatio(ratio);
  }
  return canvas;
}

void FormWindow::PaintLabel(QImage& canvas, const forms::Label& label,
                            const std::optional<QColor>& cutKey) const {
  const QRect area = ToPixels(label.Left(), label.Top(), label.Width(), label.Height());
  if (!label.BackTransparent()) {
    QPainter(&canvas).fillRect(area, Resolved(form_->BackColor()));
    if (alphaSeeThrough_ && KeyColor()) ClearKeyPixels(canvas, *KeyColor());
  }
  const forms::LabelLayout layout = forms::LayOutLabel(label);
  const QString text = ToQString(layout.text);
  if (text.isEmpty()) return;

  const bool wraps = layout.wraps;
  const int flags = static_cast<int>(ToQtAlignment(layout.alignment) | Qt::AlignTop |
                                     (wraps ? Qt::TextWordWrap : Qt::TextDontClip));
  const QFont font = ToQFont(label.GetFont());
  const int ring = layout.ring;
  const QRect textArea = area.adjusted(ring, ring, -ring, -ring);
  // Where the strokes can fall: the label, and around an unclipped one a margin for a glyph that
  // overhangs its advance, or text that needs a little more room than the label was given.
  const int overhang = wraps ? 0 : QFontMetrics(font).height();
  const QRect reach = area.adjusted(-overhang, -overhang, overhang, overhang);
  if (layout.outline) {
    DrawText(
        canvas, font, Resolved(*layout.outline), cutKey,
        [&](QPainter& painter) {
          if (wraps) painter.setClipRect(area);
          for (const forms::PixelOffset& stamp : forms::OutlineStamps(ring)) {
            painter.drawText(textArea.translated(stamp.dx, stamp.dy), flags, text);
          }
        },
        reach);
  }
  DrawText(
      canvas, font, Resolved(label.ForeColor()), cutKey,
      [&](QPainter& painter) {
        if (wraps) painter.setClipRect(area);
        painter.drawText(textArea, flags, text);
      },
      reach);
}

void FormWindow::PaintFrame(QImage& canvas, const forms::Frame& frame) const {
  // The style's group box: a border with the caption set into its top edge. What lies below
  // (the form's picture) shows through.
  // Styles place the caption from the origin rather than from the option's rectangle, so the
  // frame is drawn in its own coordinates.
  const QRect area = ToPixels(frame.Left(), frame.Top(), frame.Width(), frame.Height());
  QPainter painter(&canvas);
  painter.translate(area.topLeft());
  painter.setFont(ToQFont(frame.GetFont()));
  QStyleOptionGroupBox option;
  option.initFrom(this);
  option.rect = QRect(QPoint(0, 0), area.size());
  option.fontMetrics = painter.fontMetrics();
  option.text = ToQString(frame.Caption());
  option.textAlignment = Qt::AlignLeft;
  option.textColor = Resolved(frame.ForeColor());
  option.subControls = QStyle::SC_GroupBoxFrame;
  if (!option.text.isEmpty()) option.subControls |= QStyle::SC_GroupBoxLabel;
  option.lineWidth = 1;
  option.midLineWidth = 0;
  style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

}  // namespace qtplatform
