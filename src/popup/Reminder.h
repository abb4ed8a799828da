// The time-up reminder of a run: the one popup and the screen it rises on.
#pragma once

#include <string_view>

#include "forms/Form.h"
#include "popup/ReminderPopup.h"

namespace popup {

class Reminder {
 public:
  Reminder();
  Reminder(const Reminder&) = delete;
  Reminder& operator=(const Reminder&) = delete;

  // Shows the reminder popup with `message`. A popup that is not on screen is loaded and rises
  // from the bottom right corner of the screen; the message appears when it has arrived and the
  // popup slides away 8000 ms later. Called again while the popup is rising, the latest message
  // is the one that appears on arrival; while it is at rest, the message is replaced at once and
  // the 8000 ms start again; while it is sliding away, that popup vanishes and a fresh one rises.
  void Show(std::string_view message);

  // The screen (0 is the primary) whose bottom right corner the next reminder rises from.
  void SetScreen(int index) { screen_ = index; }
  int Screen() const { return screen_; }

  // The live popup, loading it (which starts its rise) if needed.
  ReminderPopup& Popup() { return popup_.Get(); }
  ReminderPopup* PopupIfLoaded() const { return popup_.IfLoaded(); }
  // Ends the popup at once, without the slide-out, as at program end.
  void Discard() { popup_.Discard(); }

 private:
  int screen_ = 0;
  forms::FormSlot<ReminderPopup> popup_;
};

}  // namespace popup
