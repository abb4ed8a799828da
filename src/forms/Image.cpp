#include "forms/Image.h"

namespace forms {

void Image::SetPicture(std::shared_ptr<const Bitmap> picture) {
  picture_ = std::move(picture);
  Changed();
}

void Image::Click() {
  if (onClick) onClick();
}

}  // namespace forms
