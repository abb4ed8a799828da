#include "forms/Trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "forms/Form.h"

namespace forms {
namespace {

const char* TraceFile() {
  static const char* path = std::getenv("SPEAKER_TIMER_TRACE");
  return path != nullptr && *path != '\0' ? path : nullptr;
}

// Microseconds count when timing ticks, so the time is written with three decimals.
double MillisecondsSinceStart() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

void LabelTrace::Record(const Form& form) {
  const char* path = TraceFile();
  if (path == nullptr) return;
  for (const Control* control : form.Controls()) {
    if (control->Kind() != ControlKind::Label) continue;
    const auto& label = static_cast<const Label&>(*control);
    const std::string state = form.Caption() + "\t" + label.Name() + "\t" + label.Caption() + "\t" +
                              (label.Visible() ? "1" : "0") + "\t" +
                              std::to_string(label.ForeColor());
    std::string& last = last_[label.Name()];
    if (last == state) continue;
    last = state;
    if (std::FILE* file = std::fopen(path, "ab")) {
      std::fprintf(file, "%.3f\t%s\n", MillisecondsSinceStart(), state.c_str());
      std::fclose(file);
    }
  }
}

void TraceMessageBox(const std::string& title, const std::string& buttons) {
  const char* path = TraceFile();
  if (path == nullptr) return;
  if (std::FILE* file = std::fopen(path, "ab")) {
    std::fprintf(file, "%.3f\t%s\tbuttons\t%s\t1\t0\n", MillisecondsSinceStart(), title.c_str(),
                 buttons.c_str());
    std::fclose(file);
  }
}

void TraceTrayTooltip(const std::string& tooltip) {
  const char* path = TraceFile();
  if (path == nullptr) return;
  std::string text;
  for (const char c : tooltip) {
    if (c == '\r') continue;
    if (c == '\n') {
      text += " | ";
    } else {
      text += c;
    }
  }
  if (std::FILE* file = std::fopen(path, "ab")) {
    std::fprintf(file, "%.3f\ttray\ttooltip\t%s\t1\t0\n", MillisecondsSinceStart(), text.c_str());
    std::fclose(file);
  }
}

void TraceMessageBoxText(const std::string& title, std::string text) {
  const char* path = TraceFile();
  if (path == nullptr) return;
  for (char& c : text) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  if (std::FILE* file = std::fopen(path, "ab")) {
    std::fprintf(file, "%.3f\t%s\ttext\t%s\t1\t0\n", MillisecondsSinceStart(), title.c_str(),
                 text.c_str());
    std::fclose(file);
  }
}

}  // namespace forms
