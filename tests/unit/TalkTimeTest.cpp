// Lengths as speakers say them, running: a clock time to end at, a minute more or less from the
// menu, the keys and a later start, and the end shown in the tray's tooltip.
#include <gtest/gtest.h>

#include <string>

#include "TrayFixture.h"
#include "app/CommandLine.h"
#include "app/Handover.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "timer/TalkLength.h"
#include "tray/Shortcuts.h"
#include "tray/TrayIcon.h"

namespace {

constexpr std::int64_t kMidnight = 19723LL * timer::kDayMs;  // 2024-01-01
constexpr std::int64_t At(int h, int m, int s = 0) {
  return kMidnight + (h * 3600LL + m * 60 + s) * 1000;
}

class TalkTimeTest : public TrayTest {
 protected:
  void Start(const std::string& typed, const std::string& options = "") {
    if (!options.empty()) WriteSettings("[配置]\n" + options);
    StartProgram();
    StartCountdown(typed);
  }
  std::string Tip() const { return sim_.TrayIcon() ? sim_.TrayIcon()->tip : ""; }
  timer::CountdownWindow& Countdown() { return program_->Timers().Countdown(); }
};

TEST_F(TalkTimeTest, MinutesAndSecondsCountFromWhatWasTypedAndAreStoredAsTyped) {
  Start("5:30");
  EXPECT_EQ(Digits(), "05:30");
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "05:29");
  EXPECT_NE(SettingsBytes().find("=5:30"), std::string::npos);
  // The next start shows the text as typed.
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  Choose("stopItem");
  program_->Setup().Discard();
  EXPECT_EQ(program_->Setup().lengthEntry.Text(), "5:30");
}

TEST_F(TalkTimeTest, ZeroAndNonsenseInTheNewFormsAreRefusedAsBefore) {
  for (const char* typed : {"0:00", "0s", "1:60", "5:30:", "@24:00"}) {
    SCOPED_TRACE(typed);
    sim_.ClearMessageBoxes();
    Start(typed);
    ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim_.MessageBoxes()[0].text, setup::kBadLengthMessage);
    EXPECT_EQ(program_->Timers().CountdownIfLoaded(), nullptr);
  }
}

TEST_F(TalkTimeTest, AClockTimeEndsAtThatMinuteAlsoAcrossMidnight) {
  const struct {
    const char* name;
    std::int64_t now;
    const char* typed;
    const char* first;
    std::int64_t endsAt;
  } cases[] = {
      {"later today", At(14, 25, 0) + 400, "@14:30", "05:00", At(14, 30)},
      {"passed: tomorrow's", At(14, 31), "到14:30", "23:59:00", At(14, 30) + timer::kDayMs},
      {"across midnight", At(23, 50), "00:10前", "20:00", At(0, 10) + timer::kDayMs},
      {"12-hour clock", At(14, 0), "until 2:30pm", "30:00", At(14, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    sim_.ResetDesktop();
    sim_.SetLocalTime(c.now);
    Start(c.typed);
    EXPECT_EQ(Digits(), c.first);
    EXPECT_EQ(Tip().substr(0, Tip().find('\r')), "结束于 " + timer::ClockText(c.endsAt));
    // The reminder rises within the second after the clock time, not before.
    sim_.AdvanceBy(c.endsAt - sim_.LocalTimeMs() - 1);
    EXPECT_EQ(Reminders(), 0);
    sim_.AdvanceBy(1000);
    EXPECT_EQ(Reminders(), 1);
    EXPECT_EQ(Tip().substr(0, Tip().find('\r')), timer::kTimeUpInView);
  }
}

TEST_F(TalkTimeTest, AClockTimeFollowsTheWallClockAndAPauseMovesItsEnd) {
  sim_.SetLocalTime(At(14, 20));
  Start("@14:30");
  sim_.AdvanceBy(60'000);
  EXPECT_EQ(Digits(), "09:00");
  // The computer slept for two minutes: the count catches up with the clock.
  sim_.SetLocalTime(sim_.LocalTimeMs() + 120'000);
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "06:59");
  // Paused for three minutes, the remaining time is still to run: the end moves with the clock.
  Choose("pauseItem");
  sim_.AdvanceBy(180'000);
  EXPECT_EQ(Digits(), "06:59");
  EXPECT_EQ(Tip().substr(0, Tip().find('\r')), "结束于 14:33");
  Choose("pauseItem");
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "06:58");
  sim_.AdvanceBy(6 * 60'000 + 57'000);
  EXPECT_EQ(Reminders(), 0);
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "00:00");
  EXPECT_EQ(Reminders(), 1);
}

TEST_F(TalkTimeTest, AMinuteMoreOrLessChangesWhatIsShownAndWhenItEnds) {
  // 1-minute early warning: 00:30 left is orange; a minute more turns it back.
  Start("1", "预警分钟=1\n");
  sim_.AdvanceBy(30'000);
  EXPECT_EQ(Digits(), "00:30");
  EXPECT_EQ(Countdown().digits.ForeColor(), timer::kEarlyWarningColor);
  const std::string endBefore = Tip().substr(0, Tip().find('\r'));
  EXPECT_EQ(endBefore, "结束于 09:01");
  Choose("addMinuteItem");
  EXPECT_EQ(Digits(), "01:30");
  EXPECT_EQ(Countdown().digits.ForeColor(), timer::kDesignDigitColor);
  EXPECT_EQ(Tip().substr(0, Tip().find('\r')), "结束于 09:02");
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "01:29");
  Choose("takeMinuteItem");
  EXPECT_EQ(Digits(), "00:29");
  EXPECT_EQ(Countdown().digits.ForeColor(), timer::kEarlyWarningColor);
  // Taking more than is left ends the countdown as time-up would, once.
  Choose("takeMinuteItem");
  EXPECT_EQ(Digits(), "00:00");
  EXPECT_EQ(Reminders(), 1);
  EXPECT_FALSE(Countdown().digits.Visible());
  sim_.AdvanceBy(5000);
  EXPECT_EQ(Reminders(), 1);
  // After time-up a minute more counts down again.
  Choose("addMinuteItem");
  EXPECT_TRUE(Countdown().digits.Visible());
  EXPECT_EQ(Digits(), "01:00");
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "00:59");
}

TEST_F(TalkTimeTest, OvertimeCountsAgainstAMinuteMore) {
  Start("1", "超时计时=1\n");
  sim_.AdvanceBy(60'000 + 200'000);
  EXPECT_EQ(Digits(), "-03:20");
  EXPECT_EQ(Tip().substr(0, Tip().find('\r')), "超时 3 分钟");
  Choose("takeMinuteItem");  // nothing below zero to take
  EXPECT_EQ(Digits(), "-03:20");
  Choose("addMinuteItem");
  EXPECT_EQ(Digits(), "-02:20");
  for (int i = 0; i < 3; ++i) Choose("addMinuteItem");
  EXPECT_EQ(Digits(), "00:40");
  EXPECT_EQ(Countdown().digits.ForeColor(), timer::kDesignDigitColor);
  sim_.AdvanceBy(40'000);
  EXPECT_EQ(Reminders(), 2);
  sim_.AdvanceBy(2000);
  EXPECT_EQ(Digits(), "-00:02");
}

TEST_F(TalkTimeTest, ACountUpTargetMoves) {
  WriteSettings("[配置]\n正计时提醒=1\n");
  StartProgram();
  program_->Setup().lengthEntry.SetText("1:30");
  StartCountUp();
  sim_.AdvanceBy(80'000);
  Choose("takeMinuteItem");  // the target is now 00:30, long passed
  EXPECT_EQ(Reminders(), 1);
  EXPECT_EQ(InUse()->digits.ForeColor(), timer::kAlarmColor);
  Choose("addMinuteItem");
  Choose("addMinuteItem");  // 02:30: not reached, the colour goes back
  EXPECT_EQ(InUse()->digits.ForeColor(), timer::kDesignDigitColor);
  sim_.AdvanceBy(69'000);
  EXPECT_EQ(Reminders(), 1);
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "02:30");
  EXPECT_EQ(Reminders(), 2);
  for (int i = 0; i < 5; ++i) Choose("takeMinuteItem");  // never below 00:00
  EXPECT_EQ(Reminders(), 2);
}

TEST_F(TalkTimeTest, TheKeysGiveAMinuteMoreOrLess) {
  Start("10", "快捷键=1\n");
  ASSERT_TRUE(sim_.PressGlobalKey(tray::kAddMinuteKeys));
  EXPECT_EQ(Digits(), "11:00");
  ASSERT_TRUE(sim_.PressGlobalKey(tray::kTakeMinuteKeys));
  ASSERT_TRUE(sim_.PressGlobalKey(tray::kTakeMinuteKeys));
  EXPECT_EQ(Digits(), "09:00");
  EXPECT_EQ(forms::ChordText(tray::kAddMinuteKeys), "Ctrl+Alt+Up");
}

TEST_F(TalkTimeTest, WithoutATrayTheMenuSaysTheEndOnItsFirstLine) {
  sim_.SetTrayAvailable(false);
  Start("10");
  forms::Dispatch([this] { program_->Tray().Menu().Popup(); });
  ASSERT_FALSE(sim_.MenuPopups().empty());
  EXPECT_EQ(sim_.MenuPopups().back().captions.front(), "结束于 09:10");
  EXPECT_EQ(sim_.MenuPopups().back().disabled.front(), "endItem");
  // With a tray the tooltip says it, and the menu does not.
  sim_.SetTrayAvailable(true);
  forms::Dispatch([this] { program_->Tray().Menu().Popup(); });
  EXPECT_EQ(sim_.MenuPopups().back().captions.front(), "计时停止");
}

TEST_F(TalkTimeTest, ALaterStartAdjustsTheRunningTimerOrSaysNoneRuns) {
  const std::string more = app::EncodeHandover(
      {.action = app::StartAction::Adjust, .length = "", .adjustSeconds = 60, .problem = ""});
  EXPECT_EQ(more, "speaker-timer/1\tadjust\t+60s\n");
  StartProgram();
  EXPECT_EQ(sim_.LaterStart(more), forms::HandoverAnswer::NothingRunning);
  StartCountdown("10");
  EXPECT_EQ(sim_.LaterStart(more), forms::HandoverAnswer::Taken);
  EXPECT_EQ(Digits(), "11:00");
  EXPECT_EQ(
      sim_.LaterStart(app::EncodeHandover(
          {.action = app::StartAction::Adjust, .length = "", .adjustSeconds = -30, .problem = ""})),
      forms::HandoverAnswer::Taken);
  EXPECT_EQ(Digits(), "10:30");
  // Only what this program writes.
  for (const char* bad : {"speaker-timer/1\tadjust\t+0s\n", "speaker-timer/1\tadjust\t60\n",
                          "speaker-timer/1\tadjust\t+@14:30\n", "speaker-timer/1\tadjust\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(sim_.LaterStart(bad), forms::HandoverAnswer::Refused);
  }
}

TEST_F(TalkTimeTest, AnAdjustmentWithNothingRunningPrintsOneLineAndEndsWithStatus1) {
  // Another copy runs, but no timer.
  sim_.SetPrevInstance(true);
  sim_.SetRunningCopyAnswer(forms::HandoverAnswer::NothingRunning);
  const app::StartRequest request = app::ParseArguments({"+1"});
  forms::Dispatch([&] { program_->Main(request); });
  EXPECT_EQ(sim_.HandedOver(), std::vector<std::string>{"speaker-timer/1\tadjust\t+60s\n"});
  EXPECT_EQ(sim_.PrintedErrors(), app::NothingRunningLine());
  EXPECT_TRUE(sim_.QuitRequested());
  EXPECT_EQ(sim_.ExitStatus(), 1);
  EXPECT_TRUE(sim_.MessageBoxes().empty());
  // No copy at all: the same, and nothing starts.
  TearDown();
  SetUp();
  sim_.ResetDesktop();
  forms::Dispatch([&] { program_->Main(request); });
  EXPECT_EQ(sim_.PrintedErrors(), app::NothingRunningLine());
  EXPECT_EQ(sim_.ExitStatus(), 1);
  EXPECT_EQ(program_->SetupIfLoaded(), nullptr);
}

}  // namespace
