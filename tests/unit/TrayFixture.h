// A fresh program with its tray icon, and the steps a speaker takes with the tray menu.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ProgramFixture.h"
#include "app/Program.h"
#include "forms/Tray.h"
#include "setup/SetupWindow.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "timer/Timers.h"
#include "tray/AboutWindow.h"
#include "tray/TrayMenu.h"

class TrayTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    sim_.ResetDesktop();
  }

  // A left press on the tray icon, choosing `item` ("" closes the menu without a choice).
  void Choose(const std::string& item) {
    sim_.QueueMenuChoice(item);
    ASSERT_TRUE(sim_.ClickTray(forms::TrayClick::LeftPress));
  }

  // From the setup window: types `minutes` and starts the countdown.
  void StartCountdown(const std::string& minutes) {
    program_->Setup().lengthEntry.SetText(minutes);
    sim_.Click(program_->Setup().countdownButton);
  }
  void StartCountUp() { sim_.Click(program_->Setup().countUpButton); }

  // The timer window the tray commands act on, if it is loaded.
  timer::TimerWindow* InUse() {
    if (program_->Timers().Mode() == timer::TimerMode::Countdown)
      return program_->Timers().CountdownIfLoaded();
    return program_->Timers().CountUpIfLoaded();
  }
  std::string Digits() { return InUse()->digits.Caption(); }

  tray::AboutWindow& About() { return program_->Tray().About(); }
  std::string PauseCaption() { return program_->Tray().Menu().pauseItem.Caption(); }
  std::string HideCaption() { return program_->Tray().Menu().hideItem.Caption(); }
};

// The two timers the tray menu acts on, started from the setup window, with what they show at
// their start and after 5, 6 and 7 seconds.
struct TimerCase {
  const char* name;
  bool countdown;
  const char* atStart;
  const char* after5;
  const char* after6;
  const char* after7;
};

inline constexpr TimerCase kTimerCases[] = {
    {"countdown", true, "10:00", "09:55", "09:54", "09:53"},
    {"count-up", false, "00:00", "00:05", "00:06", "00:07"},
};
