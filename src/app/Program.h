// The program of one run: its windows and the state they share, from start-up to exit. A fresh
// Program is a fresh run (tests make one per test).
#pragma once

#include "app/CommandLine.h"
#include "app/RemoteLinks.h"
#include "forms/Form.h"
#include "popup/Reminder.h"
#include "settings/ProgramSettings.h"
#include "setup/SetupWindow.h"
#include "timer/Timers.h"
#include "tray/TrayWindows.h"

namespace app {

class Program {
 public:
  // Links the windows to one another; loads none of them.
  Program();
  // Discards every form the program loaded, without running their handlers.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The program's entry, run by the backend once its event loop is ready: refuses a second copy,
  // loads the hidden About window (which adds the tray icon) and shows the setup window, or
  // starts a timer at once when the command line asks for one.
  void Main(const StartRequest& request = {});

  setup::SetupWindow& Setup() { return setup_.Get(); }
  setup::SetupWindow* SetupIfLoaded() const { return setup_.IfLoaded(); }
  timer::Timers& Timers() { return timers_; }
  tray::TrayWindows& Tray() { return tray_; }
  popup::Reminder& Reminder() { return reminder_; }
  settings::ToldProblems& Told() { return told_; }
  RemoteLinks& Remote() { return remote_; }

 private:
  // The timer windows know nothing of the windows above them: what they need from above, the
  // program hands them here.
  timer::TimerWindowLinks TimerLinks();
  void StartAsAsked(const StartRequest& request);
  forms::HandoverAnswer OnLaterStart(std::string_view bytes);

  // Declared from the lowest module up: each part reaches only those declared before it, and
  // they go in the opposite order.
  settings::ToldProblems told_;
  popup::Reminder reminder_;
  timer::Timers timers_;
  forms::FormSlot<setup::SetupWindow> setup_;
  tray::TrayWindows tray_;
  RemoteLinks remote_{*this};
};

// Start-up work that needs no window system, begun on another core before the backend starts its
// own: the setup window's picture.
void PrepareAhead();

}  // namespace app
