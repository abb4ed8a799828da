// A font as the forms ask for it: face name, point size and style.
#pragma once

#include <string>

namespace forms {

// The script a font is picked for: the desktop may choose a different face for the same name.
enum class CharacterSet { Western, ChineseSimplified };

struct Font {
  std::string name = "宋体";
  double size = 9.0;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  CharacterSet charset = CharacterSet::ChineseSimplified;

  friend bool operator==(const Font&, const Font&) = default;
};

// 宋体 (SimSun, GB2312) at `size` points: the face every window of the program uses.
inline Font SongTi(double size, bool bold = false) {
  Font font;
  font.size = size;
  font.bold = bold;
  return font;
}

}  // namespace forms
