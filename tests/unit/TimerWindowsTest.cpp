#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "ScreenDrops.h"
#include "app/Program.h"
#include "settings/Options.h"
#include "setup/SetupWindow.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "timer/Timers.h"
#include "tray/AboutWindow.h"

namespace {

class CountdownTest : public ProgramTest {
 protected:
  // Types `length` into the setup window and presses the countdown button.
  void StartCountdown(const std::string& length) {
    StartProgram();
    program_->Setup().lengthEntry.SetText(length);
    sim_.Click(program_->Setup().countdownButton);
  }

  std::string Digits() { return program_->Timers().Countdown().digits.Caption(); }

  // The texts shown at load and after each of the next `ticks` seconds.
  std::vector<std::string> Sequence(int ticks) {
    std::vector<std::string> shown{Digits()};
    for (int i = 0; i < ticks; ++i) {
      sim_.AdvanceBy(1000);
      shown.push_back(Digits());
    }
    return shown;
  }
};

TEST_F(CountdownTest, ShowsTheTalkLengthAndCountsDown) {
  struct Case {
    const char* entry;
    std::vector<std::string> firstTexts;
  };
  const Case cases[] = {
      {"1", {"01:00", "00:59", "00:58"}},
      {"59", {"59:00", "58:59"}},
      {"60", {"01:00:00", "59:59", "59:58"}},
      {"90", {"01:30:00", "01:29:59"}},
      {"600", {"10:00:00", "09:59:59"}},
      {" 25 ", {"25:00", "24:59"}},
      {"2.5", {"02:00", "01:59"}},  // halves go to the even neighbour
      {"3.5", {"04:00", "03:59"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TearDown();
    SetUp();
    StartCountdown(c.entry);
    ASSERT_NE(program_->Timers().CountdownIfLoaded(), nullptr);
    EXPECT_EQ(Sequence(static_cast<int>(c.firstTexts.size()) - 1), c.firstTexts);
  }
}

TEST_F(CountdownTest, ReachesZeroOnceAndStaysThere) {
  StartCountdown("1");
  sim_.AdvanceBy(59'000);
  EXPECT_EQ(Digits(), "00:01");
  EXPECT_EQ(Reminders(), 0);
  EXPECT_TRUE(program_->Timers().Countdown().digits.Visible());

  sim_.AdvanceBy(1000);  // the 60th tick shows 00:00 and raises the reminder
  EXPECT_EQ(Digits(), "00:00");
  EXPECT_EQ(Reminders(), 1);
  EXPECT_FALSE(program_->Timers().Countdown().digits.Visible());
  EXPECT_FALSE(program_->Timers().Countdown().Running);

  sim_.AdvanceBy(3'600'000);  // the timer keeps firing, and nothing changes
  EXPECT_EQ(Digits(), "00:00");
  EXPECT_EQ(program_->Timers().Countdown().Seconds, -1);
  EXPECT_EQ(Reminders(), 1);
  EXPECT_TRUE(program_->Timers().Countdown().IsLoaded());
}

TEST_F(CountdownTest, ZeroMinutesRaisesTheReminderAtOnce) {
  StartCountdown("0");
  EXPECT_EQ(Digits(), "00:00");
  EXPECT_EQ(Reminders(), 1);
  EXPECT_FALSE(program_->Timers().Countdown().digits.Visible());
  EXPECT_TRUE(program_->Timers().Countdown().Visible());
}

TEST_F(CountdownTest, TheLongestTalkCountsDownToZero) {
  StartCountdown("32767");
  EXPECT_EQ(Digits(), "546:07:00");
  sim_.AdvanceBy(32767LL * 60 * 1000 - 1000);
  EXPECT_EQ(Digits(), "00:01");
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "00:00");
  EXPECT_EQ(Reminders(), 1);
}

TEST_F(CountdownTest, PauseKeepsTheNextSecond) {
  StartCountdown("6");
  sim_.AdvanceBy(60'000);
  EXPECT_EQ(Digits(), "05:00");
  program_->Timers().Countdown().tickTimer.SetEnabled(false);
  sim_.AdvanceBy(10'000);
  EXPECT_EQ(Digits(), "05:00");
  program_->Timers().Countdown().tickTimer.SetEnabled(true);
  sim_.AdvanceBy(999);
  EXPECT_EQ(Digits(), "05:00");  // one full interval after continuing
  sim_.AdvanceBy(1);
  EXPECT_EQ(Digits(), "04:59");
}

TEST_F(CountdownTest, WindowSitsAtTheTopRightAndKeepsItsFirstSize) {
  StartCountdown("60");
  timer::CountdownWindow& form = program_->Timers().Countdown();
  EXPECT_EQ(form.Width(), form.digits.Width());
  EXPECT_EQ(form.Height(), form.digits.Height());
  EXPECT_EQ(form.digits.Left(), 0);
  EXPECT_EQ(form.digits.Top(), 0);
  EXPECT_EQ(form.Top(), 300);
  EXPECT_EQ(form.Left(), 1920 * 15 - form.Width() - 500);
  const int wide = form.Width();
  sim_.AdvanceBy(1000);  // 59:59: the label shrinks, the window does not
  EXPECT_LT(form.digits.Width(), wide);
  EXPECT_EQ(form.Width(), wide);
}

TEST_F(CountdownTest, FloatsSeeThroughOnTopWithoutTakingTheFocus) {
  StartCountdown("10");
  const timer::CountdownWindow& form = program_->Timers().Countdown();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.BackColor(), forms::kSeeThroughKey);
  EXPECT_EQ(form.KeyColor(), forms::kSeeThroughKey);
  EXPECT_TRUE(form.Topmost());
  EXPECT_FALSE(form.ActivatesOnShow());
  EXPECT_EQ(form.GetBorderStyle(), forms::BorderStyle::None);
  EXPECT_FALSE(form.ShowInTaskbar());
  EXPECT_EQ(form.digits.ForeColor(), forms::Rgb(0, 0, 192));
  EXPECT_TRUE(form.digits.BackTransparent());
}

TEST_F(CountdownTest, StoredDigitColour) {
  struct Case {
    const char* stored;
    forms::OleColor expected;
  };
  const Case cases[] = {
      {"255", forms::Rgb(255, 0, 0)},
      // The key colour itself would make the digits vanish: the nearest other colour shows.
      {"16711680", timer::kNearestToKey},
      {"16711679", forms::Rgb(255, 255, 254)},
      {" 65280 ", forms::Rgb(0, 255, 0)},
      {"red", timer::kDesignDigitColor},  // not a number: the design colour stays
      {"", timer::kDesignDigitColor},
      {"Null", timer::kDesignDigitColor},
      {"99999999999", timer::kDesignDigitColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TearDown();
    SetUp();
    WriteSettings(std::string("[配置]\r\n颜色=") + c.stored + "\r\n");
    StartCountdown("5");
    EXPECT_EQ(program_->Timers().Countdown().digits.ForeColor(), c.expected);
    TearDown();
    SetUp();
    WriteSettings(std::string("[配置]\r\n颜色=") + c.stored + "\r\n");
    StartProgram();
    sim_.Click(program_->Setup().countUpButton);
    EXPECT_EQ(program_->Timers().CountUp().digits.ForeColor(), c.expected);
  }
}

TEST_F(CountdownTest, LeftPressDragsRightPressAsksToStop) {
  StartCountdown("10");
  timer::CountdownWindow& form = program_->Timers().Countdown();
  sim_.Press(form.digits, forms::kLeftButton);
  EXPECT_EQ(sim_.DragRequests(form), 1);
  sim_.Press(form.digits, forms::kMiddleButton);
  EXPECT_EQ(sim_.DragRequests(form), 1);
  EXPECT_TRUE(sim_.MessageBoxes().empty());

  sim_.QueueAnswer(forms::MessageBoxAnswer::No);
  sim_.Press(form.digits, forms::kRightButton);
  ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
  EXPECT_EQ(sim_.MessageBoxes()[0].text, tray::kStopQuestion);
  EXPECT_EQ(sim_.MessageBoxes()[0].kind, forms::MessageBoxKind::Question);
  EXPECT_EQ(sim_.MessageBoxes()[0].title, "提示");
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "09:59");  // No: the countdown runs on

  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  sim_.Press(program_->Timers().Countdown().digits, forms::kRightButton);
  EXPECT_EQ(program_->Timers().CountdownIfLoaded(), nullptr);
  EXPECT_TRUE(program_->Setup().Visible());
  EXPECT_EQ(program_->Setup().countdownButton.Caption(), "倒计时");
  EXPECT_EQ(sim_.NextDueInMs(), -1);  // no timer of the unloaded window is left

  // A new start begins fresh.
  sim_.Click(program_->Setup().countdownButton);
  EXPECT_EQ(Digits(), "10:00");
  EXPECT_TRUE(program_->Timers().Countdown().Running);
}

class CountUpTest : public ProgramTest {
 protected:
  void StartCountUp() {
    StartProgram();
    sim_.Click(program_->Setup().countUpButton);
  }
  std::string Digits() { return program_->Timers().CountUp().digits.Caption(); }
};

TEST_F(CountUpTest, CountsFromZeroWithoutEnd) {
  StartCountUp();
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::CountUp);
  EXPECT_EQ(Digits(), "00:00");
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "00:01");
  sim_.AdvanceBy(58'000);
  EXPECT_EQ(Digits(), "00:59");
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "01:00");
  sim_.AdvanceBy((59 * 60 + 59 - 60) * 1000LL);
  EXPECT_EQ(Digits(), "59:59");
}

TEST_F(CountUpTest, WidensOnceWhenTheHoursAppear) {
  StartCountUp();
  timer::CountUpWindow& form = program_->Timers().CountUp();
  const int top = form.Top();
  sim_.AdvanceBy(3599'000);
  EXPECT_EQ(Digits(), "59:59");
  const int left = form.Left();
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "01:00:00");
  EXPECT_EQ(form.Width(), form.digits.Width());
  EXPECT_EQ(form.digits.Width(), sim_.MeasureText(form.digits.GetFont(), "01:00:00").width * 15);
  EXPECT_EQ(form.Left(), left - 1000);
  EXPECT_EQ(form.Top(), top);

  // No further refit: not at two hours, ten hours or a hundred.
  const int width = form.Width();
  sim_.AdvanceBy(3600'000);
  EXPECT_EQ(Digits(), "02:00:00");
  sim_.AdvanceBy(8 * 3600'000LL);
  EXPECT_EQ(Digits(), "10:00:00");
  sim_.AdvanceBy(90 * 3600'000LL);
  EXPECT_EQ(Digits(), "100:00:00");
  EXPECT_EQ(form.Left(), left - 1000);
  EXPECT_EQ(form.Width(), width);
}

TEST_F(CountUpTest, PauseContinuesWithTheNextSecond) {
  StartCountUp();
  sim_.AdvanceBy(5000);
  program_->Timers().CountUp().tickTimer.SetEnabled(false);
  sim_.AdvanceBy(30'000);
  EXPECT_EQ(Digits(), "00:05");
  program_->Timers().CountUp().tickTimer.SetEnabled(true);
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Digits(), "00:06");
}

TEST_F(CountUpTest, RightPressStopsAfterYes) {
  StartCountUp();
  sim_.QueueAnswer(forms::MessageBoxAnswer::No);
  sim_.Press(program_->Timers().CountUp().digits, forms::kRightButton);
  EXPECT_NE(program_->Timers().CountUpIfLoaded(), nullptr);
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  sim_.Press(program_->Timers().CountUp().digits, forms::kRightButton);
  EXPECT_EQ(program_->Timers().CountUpIfLoaded(), nullptr);
  EXPECT_TRUE(program_->Setup().Visible());
}

// Digits dragged off the screen were lost: nothing was left to see or to grab. Let go, they
// come back onto the nearest screen, the least way.
class DigitsDragTest : public ProgramTest {
 protected:
  void ExpectDropsComeBack(const std::function<timer::TimerWindow&()>& start) {
    sim_.SetScreens({screen_drops::kPrimary});
    StartProgram();
    timer::TimerWindow& form = start();
    const int w = form.PixelWidth();
    const int h = form.PixelHeight();
    const auto drag = [&] { sim_.Press(form.digits, forms::kLeftButton); };
    screen_drops::ExpectDrops(sim_, form, screen_drops::OneScreen(w, h), drag);
    sim_.SetScreens({screen_drops::kPrimary, screen_drops::kRightOfIt});
    screen_drops::ExpectDrops(sim_, form, screen_drops::TwoScreens(w, h), drag);
  }
};

TEST_F(DigitsDragTest, CountdownDigitsLetGoOffTheScreenComeBack) {
  ExpectDropsComeBack([this]() -> timer::TimerWindow& {
    program_->Setup().lengthEntry.SetText("10");
    sim_.Click(program_->Setup().countdownButton);
    return program_->Timers().Countdown();
  });
}

TEST_F(DigitsDragTest, CountUpDigitsLetGoOffTheScreenComeBack) {
  ExpectDropsComeBack([this]() -> timer::TimerWindow& {
    sim_.Click(program_->Setup().countUpButton);
    return program_->Timers().CountUp();
  });
}

// Big digits on a 1280 x 800 screen whose bottom 40 pixels a taskbar keeps. The headless text
// metrics: an em of size x 4/3 pixels, each digit or colon half an em wide plus a pixel for bold,
// a line an em and a quarter tall.
class BigDigitsTest : public ProgramTest {
 protected:
  static constexpr forms::PixelRect kScreen{0, 0, 1280, 800};
  static constexpr forms::PixelRect kWorkArea{0, 0, 1280, 760};

  void SetUp() override {
    ProgramTest::SetUp();
    sim_.SetScreens({kScreen});
    sim_.SetWorkAreas({kWorkArea});
  }

  void Start(const std::string& options, const std::string& length, bool countUp = false) {
    WriteSettings("[配置]\n" + options);
    StartProgram();
    program_->Setup().lengthEntry.SetText(length);
    sim_.Click(countUp ? program_->Setup().countUpButton : program_->Setup().countdownButton);
  }

  // The whole window lies in the work area, and the whole text in the window.
  static void ExpectWholeAndInside(const timer::TimerWindow& form,
                                   const forms::PixelRect& area = kWorkArea) {
    const forms::PixelRect window = form.PixelBounds();
    EXPECT_GE(window.left, area.left);
    EXPECT_GE(window.top, area.top);
    EXPECT_LE(window.right, area.right);
    EXPECT_LE(window.bottom, area.bottom);
    EXPECT_GE(form.digits.Left(), 0);
    EXPECT_GE(form.digits.Top(), 0);
    EXPECT_LE(form.digits.Left() + form.digits.Width(), form.Width());
    EXPECT_LE(form.digits.Top() + form.digits.Height(), form.Height());
  }

  // The digits are drawn at the chosen size where their text fits, else at the largest that does.
  static void ExpectFittedSize(const timer::TimerWindow& form, int chosen,
                               const forms::PixelRect& area = kWorkArea) {
    const int ring = form.digits.Outline() ? 2 * forms::kOutlinePixels : 0;
    EXPECT_EQ(form.digits.GetFont(), timer::DigitFont(timer::FittingDigitPoints(
                                         chosen, form.digits.Caption(), ring, area)))
        << form.digits.Caption();
    EXPECT_EQ(form.Options().digitPoints, chosen);  // the speaker's choice stays as set
  }
};

TEST_F(BigDigitsTest, TextTooWideOrTallIsDrawnAtTheLargestSizeThatFits) {
  const forms::PixelRect low{0, 0, 1920, 400};
  const struct {
    int points;
    const char* text;
    int ring;
    forms::PixelRect area;
    int expected;
  } cases[] = {
      {42, "01:30:00", 0, kWorkArea, 42},
      {300, "59:59", 0, kWorkArea, 300},     // 1005 x 500 pixels: fits as it is
      {400, "29:57", 0, kWorkArea, 383},     // 1335 pixels wide at 400; 1280 at 383
      {300, "01:01:00", 0, kWorkArea, 239},  // 1608 pixels wide at 300; 1280 at 239
      {400, "-00:01", 0, kWorkArea, 319},    // the minus sign counts
      {400, "29:57", 4, kWorkArea, 382},     // and so does an outline's ring
      {400, "00:00", 0, low, 240},           // too tall: 666 pixels at 400, 400 at 240
      {400, "00:00", 0, {0, 0, 2, 2}, 1},    // nothing fits: the smallest size
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.points));
    EXPECT_EQ(timer::FittingDigitPoints(c.points, c.text, c.ring, c.area), c.expected);
  }
}

TEST_F(BigDigitsTest, CountdownWithHoursStaysWholeOnTheScreen) {
  Start("字号=400\n", "90");
  timer::CountdownWindow& form = program_->Timers().Countdown();
  EXPECT_EQ(form.digits.Caption(), "01:30:00");
  EXPECT_LT(form.digits.GetFont().size, 400);
  ExpectFittedSize(form, 400);
  ExpectWholeAndInside(form);
  const int left = form.Left();
  sim_.AdvanceBy(1000);
  EXPECT_EQ(form.digits.Caption(), "01:29:59");
  EXPECT_EQ(form.Left(), left);  // the same size from one second to the next
  sim_.AdvanceBy(30 * 60'000);
  EXPECT_EQ(form.digits.Caption(), "59:59");
  ExpectFittedSize(form, 400);
  ExpectWholeAndInside(form);
  EXPECT_EQ(settings::ReadOptions(program_->Told()).digitPoints, 400);
}

TEST_F(BigDigitsTest, DigitsTakeTheirSizeBackWhenTheHoursGo) {
  Start("字号=300\n", "61");
  timer::CountdownWindow& form = program_->Timers().Countdown();
  ExpectFittedSize(form, 300);
  EXPECT_EQ(form.digits.GetFont().size, 239);
  ExpectWholeAndInside(form);
  sim_.AdvanceBy(61'000);
  EXPECT_EQ(form.digits.Caption(), "59:59");
  EXPECT_EQ(form.digits.GetFont().size, 300);
  EXPECT_EQ(form.Width(), form.digits.Width());
  EXPECT_EQ(form.Height(), form.digits.Height());
  ExpectWholeAndInside(form);
}

TEST_F(BigDigitsTest, OvertimeKeepsItsMinusSignOnTheScreen) {
  Start("字号=400\n超时计时=1\n", "0");
  timer::CountdownWindow& form = program_->Timers().Countdown();
  for (const char* shown : {"-00:01", "-1:00:01"}) {
    sim_.AdvanceBy(shown[1] == '0' ? 1000 : 3600'000);
    ASSERT_EQ(form.digits.Caption(), shown);
    ExpectFittedSize(form, 400);
    ExpectWholeAndInside(form);
  }
}

TEST_F(BigDigitsTest, CountUpStaysWholeOnTheScreenWhenTheHoursAppear) {
  Start("字号=400\n", "10", true);
  timer::CountUpWindow& form = program_->Timers().CountUp();
  ExpectWholeAndInside(form);
  sim_.AdvanceBy(3600'000);
  EXPECT_EQ(form.digits.Caption(), "01:00:00");
  ExpectFittedSize(form, 400);
  ExpectWholeAndInside(form);
}

TEST_F(BigDigitsTest, TheChosenScreensWorkAreaHoldsTheDigits) {
  const forms::PixelRect second{1280, 0, 1280 + 800, 600};
  const forms::PixelRect secondWork{1280, 30, 1280 + 800, 600};
  sim_.SetScreens({kScreen, second});
  sim_.SetWorkAreas({kWorkArea, secondWork});
  Start("字号=400\n显示器=1\n", "90");
  ExpectFittedSize(program_->Timers().Countdown(), 400, secondWork);
  ExpectWholeAndInside(program_->Timers().Countdown(), secondWork);
}

TEST_F(BigDigitsTest, PanelsPushTheDigitsOnlyAsFarAsTheyMust) {
  const struct {
    const char* what;
    forms::PixelRect workArea;
    int top, right;  // pixels
  } cases[] = {
      {"no panel", kScreen, 20, 1280 - 33},
      {"a panel along the top", {0, 50, 1280, 800}, 50, 1280 - 33},
      {"a taskbar at the right", {0, 0, 1200, 800}, 20, 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    sim_.SetWorkAreas({c.workArea});
    Start("", "10");
    const forms::PixelRect window = program_->Timers().Countdown().PixelBounds();
    EXPECT_EQ(window.top, c.top);
    EXPECT_EQ(window.right, c.right);
    EXPECT_EQ(program_->Timers().Countdown().digits.GetFont().size, settings::kDefaultDigitPoints);
  }
}

TEST(TimeTextTest, Formats) {
  EXPECT_EQ(timer::FormatTime(0, 9, 5), "09:05");
  EXPECT_EQ(timer::FormatTime(1, 30, 0), "01:30:00");
  EXPECT_EQ(timer::FormatTime(10, 0, 0), "10:00:00");
  EXPECT_EQ(timer::FormatTime(546, 7, 0), "546:07:00");
}

}  // namespace
