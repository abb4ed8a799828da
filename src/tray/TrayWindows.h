// The tray's windows of a run: the About window, which hosts the tray icon and its menu, and the
// options dialog; with what their commands act on, the program's other windows and state.
#pragma once

#include "forms/Form.h"
#include "tray/OptionsWindow.h"

namespace popup {
class Reminder;
}
namespace settings {
class ToldProblems;
}
namespace setup {
class SetupWindow;
}
namespace timer {
class Timers;
}

namespace tray {

class AboutWindow;
class OptionsWindow;
class TrayMenu;

class TrayWindows {
 public:
  TrayWindows(timer::Timers& timers, forms::FormSlot<setup::SetupWindow>& setup,
              popup::Reminder& reminder, settings::ToldProblems& told, PhoneLinks phoneLinks);
  ~TrayWindows();
  TrayWindows(const TrayWindows&) = delete;
  TrayWindows& operator=(const TrayWindows&) = delete;

  AboutWindow& About();
  AboutWindow* AboutIfLoaded() const;
  OptionsWindow& Options();
  OptionsWindow* OptionsIfLoaded() const;
  // The menu of the live About window (loading it if needed).
  TrayMenu& Menu();

  timer::Timers& Timers() { return timers_; }
  forms::FormSlot<setup::SetupWindow>& Setup() { return setup_; }
  popup::Reminder& Reminder() { return reminder_; }
  settings::ToldProblems& Told() { return told_; }

  // Discards the options dialog and the About window without running their handlers.
  void Discard();

 private:
  timer::Timers& timers_;
  forms::FormSlot<setup::SetupWindow>& setup_;
  popup::Reminder& reminder_;
  settings::ToldProblems& told_;
  PhoneLinks phoneLinks_;
  forms::FormSlot<OptionsWindow> options_;
  forms::FormSlot<AboutWindow> about_;
};

}  // namespace tray
