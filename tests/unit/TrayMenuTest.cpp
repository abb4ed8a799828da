#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TrayFixture.h"
#include "app/Gbk.h"
#include "popup/frmTS.h"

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
    Choose("MenuZT");
    EXPECT_FALSE(InUse()->TmDate.Enabled());
    EXPECT_EQ(PauseCaption(), kContinueCaption);
    sim_.AdvanceBy(30'000);
    EXPECT_EQ(Digits(), c.after5);

    Choose("MenuZT");
    EXPECT_TRUE(InUse()->TmDate.Enabled());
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
    Choose("MenuHide");
    EXPECT_FALSE(InUse()->lblTime.Visible());
    EXPECT_TRUE(InUse()->Visible());
    EXPECT_EQ(HideCaption(), kShowCaption);
    sim_.AdvanceBy(5000);
    EXPECT_EQ(Digits(), c.after5);

    Choose("MenuHide");
    EXPECT_TRUE(InUse()->lblTime.Visible());
    EXPECT_EQ(HideCaption(), kHideCaption);
    sim_.AdvanceBy(1000);
    EXPECT_EQ(Digits(), c.after6);
  }
}

TEST_F(TrayMenuTest, StopAsksAndOnlyYesGoesBackToTheSetupWindow) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    Restart(c);
    sim_.QueueAnswer(forms::kMsgResultNo);
    Choose("MenuStop");
    ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim_.MessageBoxes()[0].text, "确定要重新设置倒计时时间?");
    EXPECT_EQ(sim_.MessageBoxes()[0].title, "提示");
    EXPECT_EQ(sim_.MessageBoxes()[0].style, 36);
    ASSERT_NE(InUse(), nullptr);
    EXPECT_TRUE(InUse()->Visible());
    EXPECT_FALSE(app::frmMain().Visible());
    sim_.AdvanceBy(5000);
    EXPECT_EQ(Digits(), c.after5);

    sim_.QueueAnswer(forms::kMsgResultYes);
    Choose("MenuStop");
    forms::CollectUnloadedForms();
    EXPECT_EQ(InUse(), nullptr);
    EXPECT_TRUE(app::frmMain().Visible());
    EXPECT_EQ(sim_.NextDueInMs(), -1);  // nothing of the stopped timer ticks on
  }
}

TEST_F(TrayMenuTest, PauseCaptionOutlivesAStopAndPausesTheNextTimer) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    Restart(c);
    Choose("MenuZT");
    sim_.QueueAnswer(forms::kMsgResultYes);
    Choose("MenuStop");
    c.countdown ? StartCountdown("10") : StartCountUp();

    // The new timer runs, and the menu still offers to continue.
    EXPECT_EQ(PauseCaption(), kContinueCaption);
    EXPECT_EQ(Digits(), c.atStart);
    sim_.AdvanceBy(5000);
    EXPECT_EQ(Digits(), c.after5);

    // Chosen, it pauses the running timer: the timer's state decides, not the caption.
    Choose("MenuZT");
    EXPECT_FALSE(InUse()->TmDate.Enabled());
    EXPECT_EQ(PauseCaption(), kContinueCaption);
    sim_.AdvanceBy(5000);
    EXPECT_EQ(Digits(), c.after5);
    Choose("MenuZT");
    EXPECT_EQ(PauseCaption(), kPauseCaption);
    sim_.AdvanceBy(1000);
    EXPECT_EQ(Digits(), c.after6);
  }
}

TEST_F(TrayMenuTest, HideCaptionOutlivesAStopAndFirstOnlySwitches) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    Restart(c);
    Choose("MenuHide");
    sim_.QueueAnswer(forms::kMsgResultYes);
    Choose("MenuStop");
    c.countdown ? StartCountdown("10") : StartCountUp();
    EXPECT_TRUE(InUse()->lblTime.Visible());
    EXPECT_EQ(HideCaption(), kShowCaption);

    // The caption decides: the first use shows digits that are already shown.
    Choose("MenuHide");
    EXPECT_TRUE(InUse()->lblTime.Visible());
    EXPECT_EQ(HideCaption(), kHideCaption);
    Choose("MenuHide");
    EXPECT_FALSE(InUse()->lblTime.Visible());
    EXPECT_EQ(HideCaption(), kShowCaption);
  }
}

TEST_F(TrayMenuTest, DigitsHiddenAtTimeUpComeBackOnTheSecondUse) {
  StartProgram();
  StartCountdown("0");
  EXPECT_FALSE(InUse()->lblTime.Visible());
  EXPECT_EQ(HideCaption(), kHideCaption);
  Choose("MenuHide");
  EXPECT_FALSE(InUse()->lblTime.Visible());
  EXPECT_EQ(HideCaption(), kShowCaption);
  Choose("MenuHide");
  EXPECT_TRUE(InUse()->lblTime.Visible());
  EXPECT_EQ(Digits(), "00:00");
  sim_.AdvanceBy(10'000);
  EXPECT_EQ(Digits(), "00:00");
}

TEST_F(TrayMenuTest, BeforeAnyStartTheCommandsLoadTheCountUpWindowHidden) {
  struct Case {
    const char* item;
    std::optional<forms::OleColor> color;  // the colour dialog's answer, for MenuSet
    bool timerEnabled;
    bool digitsVisible;
    forms::OleColor digitColor;
  };
  const Case cases[] = {
      {"MenuZT", std::nullopt, false, true, timer::kDesignDigitColor},
      {"MenuHide", std::nullopt, true, false, timer::kDesignDigitColor},
      {"MenuSet", kRed, true, true, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    TearDown();
    SetUp();
    StartProgram();
    ASSERT_EQ(app::TimerMode, 0);
    if (c.color) sim_.QueueColorAnswer(c.color);
    Choose(c.item);

    timer::FrmAddTime* countUp = timer::frmAddTimeIfLoaded();
    ASSERT_NE(countUp, nullptr);
    EXPECT_FALSE(countUp->Visible());
    EXPECT_EQ(countUp->lblTime.Caption(), "00:00");  // its load handler ran
    EXPECT_EQ(countUp->TmDate.Enabled(), c.timerEnabled);
    EXPECT_EQ(countUp->lblTime.Visible(), c.digitsVisible);
    EXPECT_EQ(countUp->lblTime.ForeColor(), c.digitColor);
    EXPECT_EQ(timer::frmTimeIfLoaded(), nullptr);
    EXPECT_TRUE(app::frmMain().Visible());
    EXPECT_EQ(app::TimerMode, 0);
  }
}

TEST_F(TrayMenuTest, AStartAfterSuchACommandBeginsFresh) {
  StartProgram();
  Choose("MenuZT");
  Choose("MenuHide");
  sim_.AdvanceBy(65'000);
  StartCountUp();
  timer::FrmAddTime& countUp = timer::frmAddTime();
  EXPECT_TRUE(countUp.Visible());
  EXPECT_TRUE(countUp.TmDate.Enabled());
  EXPECT_TRUE(countUp.lblTime.Visible());
  EXPECT_EQ(countUp.lblTime.Caption(), "00:00");
  sim_.AdvanceBy(1000);
  EXPECT_EQ(countUp.lblTime.Caption(), "00:01");

  // The same for the countdown after a stop, where the commands act on a hidden countdown window.
  sim_.QueueAnswer(forms::kMsgResultYes);
  Choose("MenuStop");
  StartCountdown("3");
  sim_.QueueAnswer(forms::kMsgResultYes);
  Choose("MenuStop");
  Choose("MenuHide");  // loads a countdown from the entry, hidden
  ASSERT_NE(timer::frmTimeIfLoaded(), nullptr);
  EXPECT_FALSE(timer::frmTime().Visible());
  sim_.AdvanceBy(30'000);
  StartCountdown("2");
  EXPECT_TRUE(timer::frmTime().Visible());
  EXPECT_EQ(timer::frmTime().lblTime.Caption(), "02:00");
}

TEST_F(TrayMenuTest, BlackOrACancelBeforeAnyChoiceChangesNothing) {
  const std::optional<forms::OleColor> answers[] = {forms::kBlack, std::nullopt};
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer ? "black" : "cancelled");
    TearDown();
    SetUp();
    StartProgram();
    StartCountUp();  // stores nothing: the settings file does not exist
    sim_.QueueColorAnswer(answer);
    Choose("MenuSet");
    EXPECT_EQ(sim_.ColorDialogs().size(), 1u);
    EXPECT_EQ(InUse()->lblTime.ForeColor(), timer::kDesignDigitColor);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
  }
}

TEST_F(TrayMenuTest, AColourRecoloursTheDigitsAndIsStoredInDecimal) {
  struct Case {
    forms::OleColor color;
    const char* stored;
  };
  const Case cases[] = {
      {kRed, "255"},
      {kGreen, "65280"},
      {forms::Rgb(0, 0, 192), "12582912"},
      {forms::kWhite, "16777215"},
      {forms::Rgb(1, 0, 0), "1"},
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
      Choose("MenuSet");
      EXPECT_EQ(InUse()->lblTime.ForeColor(), c.color);
      EXPECT_EQ(SettingsBytes(),
                Gbk(std::string("[配置]\r\n默认时间=10\r\n颜色=") + c.stored + "\r\n"));
    }
  }
}

TEST_F(TrayMenuTest, RedIsStoredAs255InCodePage936) {
  StartProgram();
  StartCountUp();
  sim_.QueueColorAnswer(kRed);
  Choose("MenuSet");
  // "[配置]\r\n颜色=255\r\n" in code page 936.
  EXPECT_EQ(SettingsBytes(), "[\xC5\xE4\xD6\xC3]\r\n\xD1\xD5\xC9\xAB=255\r\n");

  // Later timers and later runs start red.
  sim_.QueueAnswer(forms::kMsgResultYes);
  Choose("MenuStop");
  StartCountdown("5");
  EXPECT_EQ(timer::frmTime().lblTime.ForeColor(), kRed);
  app::ResetProgram();
  StartProgram();
  StartCountUp();
  EXPECT_EQ(timer::frmAddTime().lblTime.ForeColor(), kRed);
}

TEST_F(TrayMenuTest, ACancelAfterAChoiceAppliesThatChoiceAgain) {
  StartProgram();
  StartCountUp();
  sim_.QueueColorAnswer(kGreen);
  Choose("MenuSet");
  std::filesystem::remove(SettingsPath());
  InUse()->lblTime.SetForeColor(kRed);

  sim_.QueueColorAnswer(std::nullopt);
  Choose("MenuSet");
  EXPECT_EQ(InUse()->lblTime.ForeColor(), kGreen);
  EXPECT_EQ(SettingsBytes(), Gbk("[配置]\r\n颜色=65280\r\n"));
  // Each dialog starts on the colour of the last confirmed choice.
  EXPECT_EQ(sim_.ColorDialogs(), (std::vector<forms::OleColor>{forms::kBlack, kGreen}));

  // A later black still changes nothing, and the dialog keeps black as its last colour.
  sim_.QueueColorAnswer(forms::kBlack);
  Choose("MenuSet");
  EXPECT_EQ(InUse()->lblTime.ForeColor(), kGreen);
  sim_.QueueColorAnswer(std::nullopt);
  Choose("MenuSet");
  EXPECT_EQ(InUse()->lblTime.ForeColor(), kGreen);
  EXPECT_EQ(SettingsBytes(), Gbk("[配置]\r\n颜色=65280\r\n"));
}

TEST_F(TrayMenuTest, ExitEndsAtOnceWithThePopupAndTheAboutWindowOnScreen) {
  StartProgram();
  StartCountdown("0");  // time-up at once: the reminder rises
  sim_.AdvanceBy(popup::FrmTS::kSlideSteps * popup::FrmTS::kSlideStepMs);
  ASSERT_NE(popup::frmTSIfLoaded(), nullptr);
  ASSERT_EQ(popup::frmTSIfLoaded()->GetMotion(), popup::FrmTS::Motion::Resting);
  Choose("MenuAbout");
  ASSERT_TRUE(About().Visible());

  Choose("MenuExit");
  EXPECT_TRUE(sim_.QuitRequested());
  EXPECT_TRUE(sim_.TrayIcons().empty());
  EXPECT_TRUE(sim_.MessageBoxes().empty());  // nothing asks
  EXPECT_EQ(app::frmMainIfLoaded(), nullptr);
  EXPECT_EQ(timer::frmTimeIfLoaded(), nullptr);
  EXPECT_EQ(timer::frmAddTimeIfLoaded(), nullptr);
  // The reminder vanished without sliding away; nothing runs on.
  EXPECT_EQ(popup::frmTSIfLoaded(), nullptr);
  EXPECT_EQ(sim_.NextDueInMs(), -1);
}

TEST_F(TrayMenuTest, ExitFromTheSetupWindowAndWithBothTimerWindowsLoaded) {
  StartProgram();
  Choose("MenuExit");
  EXPECT_TRUE(sim_.QuitRequested());
  EXPECT_TRUE(sim_.TrayIcons().empty());
  EXPECT_EQ(app::frmMainIfLoaded(), nullptr);

  TearDown();
  SetUp();
  StartProgram();
  Choose("MenuHide");  // TimerMode 0: loads the count-up window, hidden
  StartCountdown("5");
  ASSERT_NE(timer::frmAddTimeIfLoaded(), nullptr);
  Choose("MenuExit");
  EXPECT_EQ(timer::frmTimeIfLoaded(), nullptr);
  EXPECT_EQ(timer::frmAddTimeIfLoaded(), nullptr);
  EXPECT_EQ(sim_.NextDueInMs(), -1);
}

}  // namespace
