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
    EXPECT_FALSE(setup::setupWindow().Visible());
    sim_.AdvanceBy(5000);
    EXPECT_EQ(Digits(), c.after5);

    sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
    Choose("stopItem");
    forms::CollectUnloadedForms();
    EXPECT_EQ(InUse(), nullptr);
    EXPECT_TRUE(setup::setupWindow().Visible());
    EXPECT_EQ(sim_.NextDueInMs(), -1);  // nothing of the stopped timer ticks on
  }
}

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
    EXPECT_EQ(OfferedCaptions(sim_),
              std::make_pair(std::string(kContinueCaption), std::string(kShowCaption)));

    // A new start ticks and shows its digits: the menu offers to pause and to hide.
    c.countdown ? StartCountdown("10") : StartCountUp();
    EXPECT_EQ(Digits(), c.atStart);
    Choose("pauseItem");
    EXPECT_EQ(OfferedCaptions(sim_),
              std::make_pair(std::string(kPauseCaption), std::string(kHideCaption)));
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

TEST_F(TrayMenuTest, BeforeAnyStartTheCommandsLoadTheCountUpWindowHidden) {
  struct Case {
    const char* item;
    std::optional<forms::OleColor> color;  // the colour dialog's answer, for colourItem
    bool timerEnabled;
    bool digitsVisible;
    forms::OleColor digitColor;
  };
  const Case cases[] = {
      {"pauseItem", std::nullopt, false, true, timer::kDesignDigitColor},
      {"hideItem", std::nullopt, true, false, timer::kDesignDigitColor},
      {"colourItem", kRed, true, true, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    TearDown();
    SetUp();
    StartProgram();
    ASSERT_EQ(timer::CurrentMode(), timer::TimerMode::None);
    if (c.color) sim_.QueueColorAnswer(c.color);
    Choose(c.item);

    timer::CountUpWindow* countUp = timer::countUpWindowIfLoaded();
    ASSERT_NE(countUp, nullptr);
    EXPECT_FALSE(countUp->Visible());
    EXPECT_EQ(countUp->digits.Caption(), "00:00");  // its load handler ran
    EXPECT_EQ(countUp->tickTimer.Enabled(), c.timerEnabled);
    EXPECT_EQ(countUp->digits.Visible(), c.digitsVisible);
    EXPECT_EQ(countUp->digits.ForeColor(), c.digitColor);
    EXPECT_EQ(timer::countdownWindowIfLoaded(), nullptr);
    EXPECT_TRUE(setup::setupWindow().Visible());
    EXPECT_EQ(timer::CurrentMode(), timer::TimerMode::None);
  }
}

TEST_F(TrayMenuTest, AStartAfterSuchACommandBeginsFresh) {
  StartProgram();
  Choose("pauseItem");
  Choose("hideItem");
  sim_.AdvanceBy(65'000);
  StartCountUp();
  timer::CountUpWindow& countUp = timer::countUpWindow();
  EXPECT_TRUE(countUp.Visible());
  EXPECT_TRUE(countUp.tickTimer.Enabled());
  EXPECT_TRUE(countUp.digits.Visible());
  EXPECT_EQ(countUp.digits.Caption(), "00:00");
  sim_.AdvanceBy(1000);
  EXPECT_EQ(countUp.digits.Caption(), "00:01");

  // The same for the countdown after a stop, where the commands act on a hidden countdown window.
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  Choose("stopItem");
  StartCountdown("3");
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  Choose("stopItem");
  Choose("hideItem");  // loads a countdown from the entry, hidden
  ASSERT_NE(timer::countdownWindowIfLoaded(), nullptr);
  EXPECT_FALSE(timer::countdownWindow().Visible());
  sim_.AdvanceBy(30'000);
  StartCountdown("2");
  EXPECT_TRUE(timer::countdownWindow().Visible());
  EXPECT_EQ(timer::countdownWindow().digits.Caption(), "02:00");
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
    Choose("colourItem");
    EXPECT_EQ(sim_.ColorDialogs().size(), 1u);
    EXPECT_EQ(InUse()->digits.ForeColor(), timer::kDesignDigitColor);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
  }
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
  EXPECT_EQ(timer::countdownWindow().digits.ForeColor(), kRed);
  app::ResetProgram();
  StartProgram();
  StartCountUp();
  EXPECT_EQ(timer::countUpWindow().digits.ForeColor(), kRed);
}

TEST_F(TrayMenuTest, ACancelAfterAChoiceAppliesThatChoiceAgain) {
  StartProgram();
  StartCountUp();
  sim_.QueueColorAnswer(kGreen);
  Choose("colourItem");
  std::filesystem::remove(SettingsPath());
  InUse()->digits.SetForeColor(kRed);

  sim_.QueueColorAnswer(std::nullopt);
  Choose("colourItem");
  EXPECT_EQ(InUse()->digits.ForeColor(), kGreen);
  EXPECT_EQ(SettingsBytes(), Gbk("[配置]\r\n颜色=65280\r\n"));
  // Each dialog starts on the colour of the last confirmed choice.
  EXPECT_EQ(sim_.ColorDialogs(), (std::vector<forms::OleColor>{forms::kBlack, kGreen}));

  // A later black still changes nothing, and the dialog keeps black as its last colour.
  sim_.QueueColorAnswer(forms::kBlack);
  Choose("colourItem");
  EXPECT_EQ(InUse()->digits.ForeColor(), kGreen);
  sim_.QueueColorAnswer(std::nullopt);
  Choose("colourItem");
  EXPECT_EQ(InUse()->digits.ForeColor(), kGreen);
  EXPECT_EQ(SettingsBytes(), Gbk("[配置]\r\n颜色=65280\r\n"));
}

TEST_F(TrayMenuTest, ExitEndsAtOnceWithThePopupAndTheAboutWindowOnScreen) {
  StartProgram();
  StartCountdown("0");  // time-up at once: the reminder rises
  sim_.AdvanceBy(popup::ReminderPopup::kSlideSteps * popup::ReminderPopup::kSlideStepMs);
  ASSERT_NE(popup::reminderPopupIfLoaded(), nullptr);
  ASSERT_EQ(popup::reminderPopupIfLoaded()->GetMotion(), popup::ReminderPopup::Motion::Resting);
  Choose("aboutItem");
  ASSERT_TRUE(About().Visible());

  Choose("exitItem");
  EXPECT_TRUE(sim_.QuitRequested());
  EXPECT_FALSE(sim_.TrayIcon().has_value());
  EXPECT_TRUE(sim_.MessageBoxes().empty());  // nothing asks
  EXPECT_EQ(setup::setupWindowIfLoaded(), nullptr);
  EXPECT_EQ(timer::countdownWindowIfLoaded(), nullptr);
  EXPECT_EQ(timer::countUpWindowIfLoaded(), nullptr);
  // The reminder vanished without sliding away; nothing runs on.
  EXPECT_EQ(popup::reminderPopupIfLoaded(), nullptr);
  EXPECT_EQ(sim_.NextDueInMs(), -1);
}

TEST_F(TrayMenuTest, ExitFromTheSetupWindowAndWithBothTimerWindowsLoaded) {
  StartProgram();
  Choose("exitItem");
  EXPECT_TRUE(sim_.QuitRequested());
  EXPECT_FALSE(sim_.TrayIcon().has_value());
  EXPECT_EQ(setup::setupWindowIfLoaded(), nullptr);

  TearDown();
  SetUp();
  StartProgram();
  Choose("hideItem");  // no timer started: loads the count-up window, hidden
  StartCountdown("5");
  ASSERT_NE(timer::countUpWindowIfLoaded(), nullptr);
  Choose("exitItem");
  EXPECT_EQ(timer::countdownWindowIfLoaded(), nullptr);
  EXPECT_EQ(timer::countUpWindowIfLoaded(), nullptr);
  EXPECT_EQ(sim_.NextDueInMs(), -1);
}

}  // namespace
