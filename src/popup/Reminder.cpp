#include "popup/Reminder.h"

#include <memory>
#include <string>

#include "forms/Runtime.h"

namespace popup {

Reminder::Reminder() : popup_([this] { return std::make_unique<ReminderPopup>(screen_); }) {}

void Reminder::Show(std::string_view message) {
  forms::app::LogEvent("Reminder: " + std::string(message));
  // A popup on its way out is as good as closed: the new message gets a fresh one.
  if (ReminderPopup* leaving = PopupIfLoaded();
      leaving != nullptr && leaving->GetMotion() == ReminderPopup::Motion::Falling) {
    leaving->Discard();
  }
  ReminderPopup& form = Popup();
  form.Show();
  form.SetMessage(std::string(message));
}

}  // namespace popup
