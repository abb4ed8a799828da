// Pictures of the forms run-time as windows show them, on screens of any scale.
//
// Implemented features:
//  [X] The picture's drawing at twice the size (forms::Bitmap::DoubleSize) where the painter
//      draws more than one device pixel per pixel and there is one; the picture itself otherwise.
//  [X] Enlarged or reduced without smoothing, so a key-coloured pixel stays exactly the key
//      colour and is never blended into its neighbours.
//  [ ] Drawings for other scales than 2: a scale of 3 enlarges the 2x drawing by 1.5.
#pragma once

#include <QImage>
#include <QPoint>
#include <memory>
#include <optional>

#include "forms/Bitmap.h"

class QPainter;

namespace qtplatform {

// Device pixels per device-independent pixel where `painter` draws: the pixel ratio of the
// device it paints on, also when a widget is rendered into an image of another ratio.
qreal DeviceRatio(const QPainter& painter);

class ScreenPicture {
 public:
  // Takes `picture` (null for none); false when it is the one held already.
  bool Set(const std::shared_ptr<const forms::Bitmap>& picture);
  const std::shared_ptr<const forms::Bitmap>& Source() const { return source_; }
  // Draws the picture at its size in device-independent pixels, top-left corner at `at`.
  void Draw(QPainter& painter, const QPoint& at) const;
  // Lets the screen images go (a window that hides for long); the next Draw looks them up again.
  void ReleaseCopies();

 private:
  std::shared_ptr<const forms::Bitmap> source_;
  // The picture as the screen draws it, looked up when first drawn: at its size, and at twice the
  // size marked as having a pixel ratio of 2. Views of the bitmaps' own pixels, which they keep.
  const QImage& Single() const;
  const QImage& Doubled() const;
  mutable std::optional<QImage> single_;
  mutable std::optional<QImage> doubled_;
  mutable std::shared_ptr<const forms::Bitmap> doubledSource_;
};

}  // namespace qtplatform
