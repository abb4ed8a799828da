#include "popup/modTS.h"

#include <string>

#include "forms/Runtime.h"

namespace popup {

void ShowReminder(std::string_view message) {
  forms::app::LogEvent("Reminder: " + std::string(message));
}

}  // namespace popup
