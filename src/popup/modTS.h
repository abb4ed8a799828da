// The time-up reminder.
#pragma once

#include <string_view>

namespace popup {

// Shows the reminder with `message`. For now it only records the message in the event log.
void ShowReminder(std::string_view message);

}  // namespace popup
