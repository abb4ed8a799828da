// A font as the forms ask for it: face name, point size and style.
#pragma once

#include <string>

namespace forms {

struct Font {
  std::string name = "宋体";
  double size = 9.0;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int charset = 134;  // GB2312

  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace forms
