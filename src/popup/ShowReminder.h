// Showing the time-up reminder.
#pragma once

#include <string_view>

namespace popup {

// Shows the reminder popup with `message`. A popup that is not on screen is loaded and rises from
// the bottom right corner of the screen; the message appears when it has arrived and the popup
// slides away 8000 ms later. Called again while the popup is rising, the latest message is the
// one that appears on arrival; while it is at rest, the message is replaced at once and the 8000 ms
// start again; while it is sliding away, that popup vanishes and a fresh one rises.
void ShowReminder(std::string_view message);

// The screen (0 is the primary) whose bottom right corner the next reminder rises from.
void SetReminderScreen(int index);
int ReminderScreen();

}  // namespace popup
