#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TrayFixture.h"
#include "popup/ReminderPopup.h"
#include "settings/Gbk.h"

namespace {

using tray::kContinueCaption;
using tray::kHideCaption;
using tray::kPauseCaption;
using tray::kShowCaption;

constexpr forms::OleColor kRed = forms::Rgb(255, 0, 0);
constexpr forms::OleColor kGreen = forms::Rgb(0, 255, 0);

class TrayMenuTest : public TrayTest {
 protected:
  // A fresh program running the timer of `c`.
  void Restart(const TimerCase& c) {
    TearDown();
    SetUp();
    StartProgram();
    if (c.countdown) {
      StartCountdown("10");
    } else {
      StartCountUp();
    }
    ASSERT_NE(InUse(), nullptr);
  }

  // `text` (UTF-8 here) as the settings file holds it, in code page 936.
  static std::string Gbk(const std::string& text) { return settings::Utf8ToGbk(text).value(); }
};

TEST_F(TrayMenuTest, PauseFreezesTheDigitsAndContinuesFromTheFrozenSecond) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    Restart(c);
    sim_.AdvanceBy(5000);
    Choose("pauseItem");
    EXPECT_FALSE(InUse()->tickTimer.Enabled());
    EXPECT_EQ(PauseCaption(), kContinueCaption);
    sim_.AdvanceBy(30'000);
    EXPECT_EQ(Digits(), c.after5);

    Choose("pauseItem");
    EXPECT_TRUE(InUse()->tickTimer.Enabled());
    EXPECT_EQ(PauseCaption(), kPauseCaption);
    sim_.AdvanceBy(999);  // the next tick comes one full interval after continuing
    EXPECT_EQ(Digits(), c.after5);
    sim_.AdvanceBy(1);
    EXPECT_EQ(Digits(), c.after6);
  }
}

TEST_F(TrayMenuTest, HideAndShowTheDigitsWhileTheyKeepCounting) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    Restart(c);
    Choose("hideItem");
    EXPECT_FALSE(InUse()->digits.Visible());
    EXPECT_TRUE(InUse()->Visible());
    EXPECT_EQ(HideCaption(), kShowCaption);
    sim_.AdvanceBy(5000);
    EXPECT_EQ(Digits(), c.after5);

    Choose("hideItem");
    EXPECT_TRUE(InUse()->digits.Visible());
    EXPECT_EQ(HideCaption(), kHideCaption);
    sim_.AdvanceBy(1000);
    EXPECT_EQ(Digits(), c.after6);
  }
}

TEST_F(TrayMenuTest, StopAsksAndOnlyYesGoesBackToTheSetupWindow) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    Restart(c);
    sim_.QueueAnswer(forms::MessageBoxAnswer::No);
    Choose("stopItem");
    ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim_.MessageBoxes()[0].text, "确定要重新设置倒计时时间?");
    EXPECT_EQ(sim_.MessageBoxes()[0].title, "提示");
    EXPECT_EQ(sim_.MessageBoxes()[0].kind, forms::MessageBoxKind::Question);
    ASSERT_NE(InUse(), nullptr);
    EXPECT_TRUE(InUse()->Visible());
    EXPECT_FALSE(program_->Setup().Visible());
    sim_.AdvanceBy(5000);
    EXPECT_EQ(Digits(), c.after5);

    sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
    Choose("stopItem");
    forms::CollectUnloadedForms();
    EXPECT_EQ(InUse(), nullptr);
    EXPECT_TRUE(program_->Setup().Visible());
    EXPECT_EQ(sim_.NextDueInMs(), -1);  // nothing of the stopped timer ticks on
  }
}

// The items that act on a running timer, greyed while none runs.
const std::vector<std::string> kTimerItems = {"stopItem", "pauseItem", "hideItem", "addMinuteItem",
                                              "takeMinuteItem"};

// The captions the pause and hide items showed the last time the menu popped up.
std::pair<std::string, std::string> OfferedCaptions(const sim::SimPlatform& sim) {
  const std::vector<std::string>& captions = sim.MenuPopups().back().captions;
  return {captions.at(1), captions.at(2)};
}

TEST_F(TrayMenuTest, PauseAndHideItemsAlwaysSayWhatTheyWillDo) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    Restart(c);
    Choose("pauseItem");
    Choose("hideItem");
    EXPECT_EQ(OfferedCaptions(sim_),
              std::make_pair(std::string(kContinueCaption), std::string(kHideCaption)));
    sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
    Choose("stopItem");
    // Nothing runs now: the items say what they do to a timer, and wait for one, greyed.
    Choose("");
    EXPECT_EQ(OfferedCaptions(sim_),
              std::make_pair(std::string(kPauseCaption), std::string(kHideCaption)));
    EXPECT_EQ(sim_.MenuPopups().back().disabled, kTimerItems);

    // A new start ticks and shows its digits: the menu offers to pause and to hide.
    c.countdown ? StartCountdown("10") : StartCountUp();
    EXPECT_EQ(Digits(), c.atStart);
    Choose("pauseItem");
    EXPECT_EQ(OfferedCaptions(sim_),
              std::make_pair(std::string(kPauseCaption), std::string(kHideCaption)));
    EXPECT_TRUE(sim_.MenuPopups().back().disabled.empty());
    EXPECT_FALSE(InUse()->tickTimer.Enabled());
    sim_.AdvanceBy(5000);
    EXPECT_EQ(Digits(), c.atStart);
    Choose("hideItem");
    EXPECT_EQ(OfferedCaptions(sim_),
              std::make_pair(std::string(kContinueCaption), std::string(kHideCaption)));
    EXPECT_FALSE(InUse()->digits.Visible());
    Choose("pauseItem");
    EXPECT_EQ(OfferedCaptions(sim_),
              std::make_pair(std::string(kContinueCaption), std::string(kShowCaption)));
    EXPECT_TRUE(InUse()->tickTimer.Enabled());
    sim_.AdvanceBy(5000);
    EXPECT_EQ(Digits(), c.after5);
    Choose("hideItem");
    EXPECT_TRUE(InUse()->digits.Visible());
  }
}

TEST_F(TrayMenuTest, DigitsHiddenAtTimeUpAreOfferedToBeShown) {
  StartProgram();
  StartCountdown("0");
  EXPECT_FALSE(InUse()->digits.Visible());
  Choose("hideItem");
  EXPECT_EQ(OfferedCaptions(sim_).second, kShowCaption);
  EXPECT_TRUE(InUse()->digits.Visible());
  EXPECT_EQ(Digits(), "00:00");
  sim_.AdvanceBy(10'000);
  EXPECT_EQ(Digits(), "00:00");
}

TEST_F(TrayMenuTest, WithoutARunningTimerStopPauseAndHideAreGreyedAndDoNothing) {
  StartProgram();
  // Before any start, and after a stop.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "before any start" : "after a stop");
    for (const char* item : {"stopItem", "pauseItem", "hideItem"}) {
      SCOPED_TRACE(item);
      Choose(item);
      EXPECT_EQ(sim_.MenuPopups().back().disabled, kTimerItems);
      EXPECT_EQ(OfferedCaptions(sim_),
                std::make_pair(std::string(kPauseCaption), std::string(kHideCaption)));
    }
    // Reached another way (a shortcut, a script), the commands do nothing either.
    program_->Tray().Menu().OnStopClicked();
    program_->Tray().Menu().OnPauseClicked();
    program_->Tray().Menu().OnHideClicked();
    forms::CollectUnloadedForms();
    EXPECT_TRUE(sim_.MessageBoxes().empty());
    EXPECT_EQ(program_->Timers().CountUpIfLoaded(), nullptr);
    EXPECT_EQ(program_->Timers().CountdownIfLoaded(), nullptr);
    EXPECT_TRUE(program_->Setup().Visible());

    StartCountdown("3");
    sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
    Choose("stopItem");
    sim_.ClearMessageBoxes();
  }
}

TEST_F(TrayMenuTest, AColourBeforeAnyStartLoadsTheCountUpWindowHiddenAndAStartBeginsFresh) {
  StartProgram();
  ASSERT_EQ(program_->Timers().Mode(), timer::TimerMode::None);
  sim_.QueueColorAnswer(kRed);
  Choose("colourItem");
  timer::CountUpWindow* hidden = program_->Timers().CountUpIfLoaded();
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->Visible());
  EXPECT_EQ(hidden->digits.Caption(), "00:00");  // its load handler ran
  EXPECT_EQ(hidden->digits.ForeColor(), kRed);
  EXPECT_TRUE(program_->Setup().Visible());
  // A window loaded only for its colour is no running timer.
  Choose("");
  EXPECT_EQ(sim_.MenuPopups().back().disabled, kTimerItems);

  sim_.AdvanceBy(65'000);
  StartCountUp();
  timer::CountUpWindow& countUp = program_->Timers().CountUp();
  EXPECT_TRUE(countUp.Visible());
  EXPECT_TRUE(countUp.tickTimer.Enabled());
  EXPECT_EQ(countUp.digits.Caption(), "00:00");
  EXPECT_EQ(countUp.digits.ForeColor(), kRed);
  sim_.AdvanceBy(1000);
  EXPECT_EQ(countUp.digits.Caption(), "00:01");
}

TEST_F(TrayMenuTest, OnlyACancelChangesNothingAndBlackIsAColourLikeAnyOther) {
  StartProgram();
  StartCountUp();  // stores nothing: the settings file does not exist
  sim_.QueueColorAnswer(std::nullopt);
  Choose("colourItem");
  EXPECT_EQ(InUse()->digits.ForeColor(), timer::kDesignDigitColor);
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

  sim_.QueueColorAnswer(forms::kBlack);
  Choose("colourItem");
  EXPECT_EQ(InUse()->digits.ForeColor(), forms::kBlack);
  EXPECT_EQ(SettingsBytes(), Gbk("[配置]\r\n颜色=0\r\n"));
  // The dialog opened on the digits' colour each time.
  EXPECT_EQ(sim_.ColorDialogs(),
            (std::vector<forms::OleColor>{timer::kDesignDigitColor, timer::kDesignDigitColor}));

  // Black stays, in later timers and later runs.
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  Choose("stopItem");
  program_.emplace();
  StartProgram();
  StartCountdown("5");
  EXPECT_EQ(program_->Timers().Countdown().digits.ForeColor(), forms::kBlack);
}

TEST_F(TrayMenuTest, AColourRecoloursTheDigitsAndIsStoredInDecimal) {
  struct Case {
    forms::OleColor color;
    const char* stored;
    forms::OleColor shown;
  };
  const Case cases[] = {
      {kRed, "255", kRed},
      {kGreen, "65280", kGreen},
      {forms::Rgb(0, 0, 192), "12582912", forms::Rgb(0, 0, 192)},
      {forms::kWhite, "16777215", forms::kWhite},
      {forms::Rgb(1, 0, 0), "1", forms::Rgb(1, 0, 0)},
      // The key colour would hide the digits for good: they take the nearest other colour, and
      // the file keeps what the user chose.
      {forms::kSeeThroughKey, "16711680", timer::kNearestToKey},
      {timer::kNearestToKey, "16646144", timer::kNearestToKey},
  };
  for (const TimerCase& timerCase : kTimerCases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(timerCase.name) + " " + c.stored);
      TearDown();
      SetUp();
      WriteSettings("[配置]\r\n默认时间=10\r\n");
      StartProgram();
      timerCase.countdown ? StartCountdown("10") : StartCountUp();
      sim_.QueueColorAnswer(c.color);
      Choose("colourItem");
      EXPECT_EQ(InUse()->digits.ForeColor(), c.shown);
      EXPECT_EQ(SettingsBytes(),
                Gbk(std::string("[配置]\r\n默认时间=10\r\n颜色=") + c.stored + "\r\n"));
    }
  }
}

TEST_F(TrayMenuTest, RedIsStoredAs255InCodePage936) {
  StartProgram();
  StartCountUp();
  sim_.QueueColorAnswer(kRed);
  Choose("colourItem");
  // "[配置]\r\n颜色=255\r\n" in code page 936.
  EXPECT_EQ(SettingsBytes(), "[\xC5\xE4\xD6\xC3]\r\n\xD1\xD5\xC9\xAB=255\r\n");

  // Later timers and later runs start red.
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  Choose("stopItem");
  StartCountdown("5");
  EXPECT_EQ(program_->Timers().Countdown().digits.ForeColor(), kRed);
  program_.emplace();
  StartProgram();
  StartCountUp();
  EXPECT_EQ(program_->Timers().CountUp().digits.ForeColor(), kRed);
}

TEST_F(TrayMenuTest, TheDialogOpensOnTheDigitsColourAndACancelLeavesThem) {
  WriteSettings("[配置]\r\n颜色=65280\r\n");
  StartProgram();
  StartCountUp();
  sim_.QueueColorAnswer(kRed);
  Choose("colourItem");
  sim_.QueueColorAnswer(std::nullopt);
  Choose("colourItem");
  EXPECT_EQ(InUse()->digits.ForeColor(), kRed);
  EXPECT_EQ(SettingsBytes(), Gbk("[配置]\r\n颜色=255\r\n"));
  // The stored colour first, then the one just chosen.
  EXPECT_EQ(sim_.ColorDialogs(), (std::vector<forms::OleColor>{kGreen, kRed}));

  // A warning colour showing now is not the digits' own: the dialog opens on their own.
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  Choose("stopItem");
  WriteSettings("[配置]\r\n颜色=65280\r\n超时计时=1\r\n");
  StartCountdown("0");  // time-up at once: the overtime counts in the alarm colour
  sim_.AdvanceBy(2000);
  ASSERT_EQ(InUse()->digits.ForeColor(), timer::kAlarmColor);
  sim_.QueueColorAnswer(std::nullopt);
  Choose("colourItem");
  EXPECT_EQ(sim_.ColorDialogs().back(), kGreen);
}

TEST_F(TrayMenuTest, ExitEndsAtOnceWithThePopupAndTheAboutWindowOnScreen) {
  StartProgram();
  StartCountdown("0");  // time-up at once: the reminder rises
  sim_.AdvanceBy(popup::ReminderPopup::kSlideSteps * popup::ReminderPopup::kSlideStepMs);
  ASSERT_NE(program_->Reminder().PopupIfLoaded(), nullptr);
  ASSERT_EQ(program_->Reminder().PopupIfLoaded()->GetMotion(),
            popup::ReminderPopup::Motion::Resting);
  Choose("aboutItem");
  ASSERT_TRUE(About().Visible());

  Choose("exitItem");
  EXPECT_TRUE(sim_.QuitRequested());
  EXPECT_FALSE(sim_.TrayIcon().has_value());
  EXPECT_TRUE(sim_.MessageBoxes().empty());  // nothing asks
  EXPECT_EQ(program_->SetupIfLoaded(), nullptr);
  EXPECT_EQ(program_->Timers().CountdownIfLoaded(), nullptr);
  EXPECT_EQ(program_->Timers().CountUpIfLoaded(), nullptr);
  // The reminder vanished without sliding away; nothing runs on.
  EXPECT_EQ(program_->Reminder().PopupIfLoaded(), nullptr);
  EXPECT_EQ(sim_.NextDueInMs(), -1);
}

TEST_F(TrayMenuTest, ExitFromTheSetupWindowAndWithBothTimerWindowsLoaded) {
  StartProgram();
  Choose("exitItem");
  EXPECT_TRUE(sim_.QuitRequested());
  EXPECT_FALSE(sim_.TrayIcon().has_value());
  EXPECT_EQ(program_->SetupIfLoaded(), nullptr);

  TearDown();
  SetUp();
  StartProgram();
  sim_.QueueColorAnswer(kRed);
  Choose("colourItem");  // no timer started: loads the count-up window, hidden
  StartCountdown("5");
  ASSERT_NE(program_->Timers().CountUpIfLoaded(), nullptr);
  Choose("exitItem");
  EXPECT_EQ(program_->Timers().CountdownIfLoaded(), nullptr);
  EXPECT_EQ(program_->Timers().CountUpIfLoaded(), nullptr);
  EXPECT_EQ(sim_.NextDueInMs(), -1);
}

}  // namespace
