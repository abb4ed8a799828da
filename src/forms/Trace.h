// A trace of what the program's windows show, for the end-to-end tests, written alike by every
// backend (each calls these where it shows the thing): when the environment variable
// SPEAKER_TIMER_TRACE names a file, every change of a label's text, visibility or colour
// is appended to it as one line:
//   <ms since start> TAB <form caption> TAB <label name> TAB <text> TAB <visible 0|1> TAB <colour>
//
// Implemented features:
//  [X] Label text, visibility and colour per window, written only when they change.
//  [X] Message boxes: the box's title as the caption, "buttons" as the name, and the texts of its
//      buttons joined by "|" as the text; then a line named "text" with the box's text, its line
//      breaks and tabs written as spaces.
//  [X] The tray icon's tooltip: "tray" as the caption, "tooltip" as the name, its lines joined
//      by " | " as the text.
//  [ ] Anything else (pictures, user controls): tests look at screenshots for those.
#pragma once

#include <map>
#include <string>

namespace forms {

class Form;

// Appends the line of a message box as it is shown.
void TraceMessageBox(const std::string& title, const std::string& buttons);
// Appends the line of the tray icon's tooltip as it is set.
void TraceTrayTooltip(const std::string& tooltip);
// Appends the line of a message box's text.
void TraceMessageBoxText(const std::string& title, std::string text);

class LabelTrace {
 public:
  // Appends a line for each label of `form` that changed since the last call.
  void Record(const Form& form);

 private:
  std::map<std::string, std::string> last_;  // label name -> its last traced line
};

}  // namespace forms
