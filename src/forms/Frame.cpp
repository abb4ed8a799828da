#include "forms/Frame.h"

namespace forms {

void Frame::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  Changed();
}

}  // namespace forms
