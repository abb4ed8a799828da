// A frame: a captioned border that groups controls. It only draws itself; the controls it groups
// are placed on the form like any other, at the frame's offset.
#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

class Frame : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::Frame; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

 private:
  std::string caption_;
};

}  // namespace forms
