#include "popup/ShowReminder.h"

#include <string>

#include "forms/Runtime.h"
#include "popup/ReminderPopup.h"

namespace popup {
namespace {
int gScreen = 0;
}  // namespace

void SetReminderScreen(int index) {
  gScreen = index;
}
int ReminderScreen() {
  return gScreen;
}

void ShowReminder(std::string_view message) {
  forms::app::LogEvent("Reminder: " + std::string(message));
  // A popup on its way out is as good as closed: the new message gets a fresh one.
  if (ReminderPopup* leaving = reminderPopupIfLoaded();
      leaving != nullptr && leaving->GetMotion() == ReminderPopup::Motion::Falling) {
    leaving->Discard();
  }
  ReminderPopup& form = reminderPopup();
  form.Show();
  form.SetMessage(std::string(message));
}

}  // namespace popup
