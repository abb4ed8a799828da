// An image control: shows a picture unscaled at its top-left corner, and reports clicks.
#pragma once

#include <memory>

#include "forms/Bitmap.h"
#include "forms/Control.h"

namespace forms {

class Image : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::Image; }

  const std::shared_ptr<const Bitmap>& Picture() const { return picture_; }
  void SetPicture(std::shared_ptr<const Bitmap> picture);

  // The user clicked the image (Form::MouseEvent saw the left button go down and up on it).
  // Runs onClick.
  void Click();

 private:
  std::shared_ptr<const Bitmap> picture_;
};

}  // namespace forms
