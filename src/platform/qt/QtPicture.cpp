#include "platform/qt/QtPicture.h"

#include <QPainter>

#include "platform/qt/QtConvert.h"

namespace qtplatform {

qreal DeviceRatio(const QPainter& painter) {
  // The device transform is the world transform followed by the device's scaling.
  const qreal world = painter.worldTransform().m11();
  return world != 0 ? painter.deviceTransform().m11() / world : 1;
}

bool ScreenPicture::Set(const std::shared_ptr<const forms::Bitmap>& picture) {
  if (picture == source_) return false;
  source_ = picture;
  ReleaseCopies();
  return true;
}

void ScreenPicture::ReleaseCopies() {
  single_.reset();
  doubled_.reset();
  doubledSource_.reset();
}

const QImage& ScreenPicture::Single() const {
  if (!single_) single_ = source_ ? ImageView(*source_) : QImage();
  return *single_;
}

const QImage& ScreenPicture::Doubled() const {
  // Made the first time a screen of more than one device pixel per pixel shows the picture.
  if (!doubled_) {
    doubledSource_ = source_ ? source_->DoubleSize() : nullptr;
    doubled_ = doubledSource_ ? ImageView(*doubledSource_) : QImage();
    doubled_->setDevicePixelRatio(2);
  }
  return *doubled_;
}

void ScreenPicture::Draw(QPainter& painter, const QPoint& at) const {
  if (source_ == nullptr) return;
  const QImage& image = DeviceRatio(painter) > 1 && !Doubled().isNull() ? Doubled() : Single();
  if (image.isNull()) return;
  painter.save();
  // Whole pixels only: smoothing would blend a key-coloured pixel into its neighbours, leaving a
  // rim of colours that are neither cut away nor part of the picture.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(at, image);
  painter.restore();
}

}  // namespace qtplatform
