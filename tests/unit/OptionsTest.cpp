// The speaker's options: how they are read and stored, and what each does to the timer windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "popup/ReminderPopup.h"
#include "settings/Options.h"
#include "setup/SetupWindow.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"

namespace {

constexpr forms::OleColor kRed = forms::Rgb(255, 0, 0);
constexpr forms::OleColor kOrange = forms::Rgb(255, 165, 0);

class OptionsTest : public ProgramTest {
 protected:
  void WriteOptions(const std::string& lines) { WriteSettings("[配置]\n" + lines); }

  void StartCountdown(const std::string& length) {
    StartProgram();
    program_->Setup().lengthEntry.SetText(length);
    sim_.Click(program_->Setup().countdownButton);
  }
  void StartCountUp(const std::string& length) {
    StartProgram();
    program_->Setup().lengthEntry.SetText(length);
    sim_.Click(program_->Setup().countUpButton);
  }

  // "text colour" of the countdown digits, for each of the next `ticks` seconds after the first.
  struct Shown {
    std::string text;
    forms::OleColor color;
    bool operator==(const Shown&) const = default;
  };
  static Shown ShownBy(const timer::TimerWindow& form) {
    return {form.digits.Caption(), form.digits.ForeColor()};
  }
};

TEST_F(OptionsTest, ReadsStoredValuesAndFallsBackToDefaults) {
  EXPECT_EQ(settings::ReadOptions(program_->Told()), settings::Options{});  // no file at all

  WriteOptions(
      "超时计时=1\n预警分钟=5\n警告分钟= 2 \n正计时提醒=1\n字号=84\n描边=1\n显示器=1\n"
      "快捷键=1\n提示音=1\n");
  const settings::Options all = settings::ReadOptions(program_->Told());
  EXPECT_TRUE(all.overtime);
  EXPECT_EQ(all.earlyWarningMinutes, 5);
  EXPECT_EQ(all.warningMinutes, 2);
  EXPECT_TRUE(all.countUpReminder);
  EXPECT_EQ(all.digitPoints, 84);
  EXPECT_TRUE(all.outline);
  EXPECT_EQ(all.screen, 1);
  EXPECT_TRUE(all.shortcuts);
  EXPECT_TRUE(all.chime);

  // Out of range or not a number: the default, each key on its own.
  WriteOptions(
      "超时计时=2\n预警分钟=-1\n警告分钟=32768\n正计时提醒=yes\n字号=11\n描边=\n显示器=Null\n"
      "快捷键=1\n");
  settings::Options expected;
  expected.shortcuts = true;
  EXPECT_EQ(settings::ReadOptions(program_->Told()), expected);
  WriteOptions("字号=401\n");
  EXPECT_EQ(settings::ReadOptions(program_->Told()).digitPoints, 42);
  WriteOptions("字号=12\n");
  EXPECT_EQ(settings::ReadOptions(program_->Told()).digitPoints, 12);

  // Reading never writes.
  const std::string before = SettingsBytes();
  settings::ReadOptions(program_->Told());
  EXPECT_EQ(SettingsBytes(), before);
}

TEST_F(OptionsTest, StoresOnlyWhatChanged) {
  WriteOptions("默认时间=20\n字号=60\n");
  settings::Options before = settings::ReadOptions(program_->Told());
  settings::Options after = before;
  after.outline = true;
  after.warningMinutes = 3;
  settings::WriteChangedOptions(program_->Told(), before, after);
  EXPECT_EQ(settings::ReadOptions(program_->Told()), after);
  const std::string bytes = SettingsBytes();
  EXPECT_NE(bytes.find(settings::Utf8ToGbk("描边=1").value()), std::string::npos);
  EXPECT_NE(bytes.find(settings::Utf8ToGbk("警告分钟=3").value()), std::string::npos);
  EXPECT_EQ(bytes.find(settings::Utf8ToGbk("超时计时").value()), std::string::npos);
  EXPECT_EQ(bytes.find(settings::Utf8ToGbk("提示音").value()), std::string::npos);
  EXPECT_NE(bytes.find(settings::Utf8ToGbk("默认时间=20").value()), std::string::npos);

  // Nothing changed: the file is not touched.
  settings::WriteChangedOptions(program_->Told(), after, after);
  EXPECT_EQ(SettingsBytes(), bytes);
}

TEST_F(OptionsTest, OvertimeCountsOnInRedAfterOneReminder) {
  WriteOptions("超时计时=1\n");
  StartCountdown("1");
  timer::CountdownWindow& form = program_->Timers().Countdown();
  sim_.AdvanceBy(59'000);
  EXPECT_EQ(ShownBy(form), (Shown{"00:01", timer::kDesignDigitColor}));
  const int right = form.Left() + form.Width();

  sim_.AdvanceBy(1000);
  EXPECT_EQ(ShownBy(form), (Shown{"00:00", timer::kDesignDigitColor}));
  EXPECT_EQ(Reminders(), 1);
  EXPECT_TRUE(form.digits.Visible());

  const std::vector<std::pair<long long, Shown>> later = {
      {1000, {"-00:01", kRed}},
      {1000, {"-00:02", kRed}},
      {57'000, {"-00:59", kRed}},
      {1000, {"-01:00", kRed}},
      {3540'000 - 1000, {"-59:59", kRed}},
      {1000, {"-1:00:00", kRed}},
      {9 * 3600'000LL, {"-10:00:00", kRed}},
  };
  for (const auto& [advance, shown] : later) {
    sim_.AdvanceBy(advance);
    EXPECT_EQ(ShownBy(form), shown);
    // The window fits the longer texts and keeps its right edge at the top right.
    EXPECT_EQ(form.Width(), form.digits.Width());
    EXPECT_EQ(form.Left() + form.Width(), right);
  }
  EXPECT_EQ(Reminders(), 1);
  EXPECT_TRUE(form.Visible());
}

TEST_F(OptionsTest, ZeroMinutesWithOvertimeCountsFromTheStart) {
  WriteOptions("超时计时=1\n");
  StartCountdown("0");
  EXPECT_EQ(program_->Timers().Countdown().digits.Caption(), "00:00");
  EXPECT_EQ(Reminders(), 1);
  sim_.AdvanceBy(2000);
  EXPECT_EQ(ShownBy(program_->Timers().Countdown()), (Shown{"-00:02", kRed}));
}

TEST_F(OptionsTest, WarningColoursChangeAtTheExactSecond) {
  struct Case {
    const char* options;
    const char* length;
    // Seconds after the start, and the colour shown then.
    std::vector<std::pair<int, forms::OleColor>> colours;
  };
  const forms::OleColor blue = timer::kDesignDigitColor;
  const Case cases[] = {
      // 5 minutes: orange from 02:00 left, red from 01:00 left.
      {"预警分钟=2\n警告分钟=1\n",
       "5",
       {{0, blue},
        {179, blue},
        {180, kOrange},
        {239, kOrange},
        {240, kRed},
        {299, kRed},
        {300, kRed}}},
      // Both thresholds equal: red wins.
      {"预警分钟=1\n警告分钟=1\n", "2", {{59, blue}, {60, kRed}}},
      // Thresholds above the talk length: the colour shows at once.
      {"预警分钟=10\n", "3", {{0, kOrange}, {179, kOrange}}},
      {"预警分钟=10\n警告分钟=5\n", "3", {{0, kRed}}},
      // Only the early warning.
      {"预警分钟=1\n", "2", {{59, blue}, {60, kOrange}, {120, kOrange}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    TearDown();
    SetUp();
    WriteOptions(c.options);
    StartCountdown(c.length);
    int now = 0;
    for (const auto& [at, colour] : c.colours) {
      sim_.AdvanceBy((at - now) * 1000LL);
      now = at;
      SCOPED_TRACE(program_->Timers().Countdown().digits.Caption());
      EXPECT_EQ(program_->Timers().Countdown().digits.ForeColor(), colour);
    }
  }
}

TEST_F(OptionsTest, WarningsOverrideTheUsersColourOnlyWhileTheyApply) {
  WriteOptions("颜色=65280\n预警分钟=1\n");
  StartCountdown("2");
  timer::CountdownWindow& form = program_->Timers().Countdown();
  EXPECT_EQ(form.digits.ForeColor(), forms::Rgb(0, 255, 0));
  sim_.AdvanceBy(60'000);
  EXPECT_EQ(ShownBy(form), (Shown{"01:00", kOrange}));
  // A colour chosen now is the user's: it shows again once no warning applies.
  form.SetDigitColor(forms::Rgb(10, 20, 30));
  EXPECT_EQ(form.digits.ForeColor(), kOrange);

  // Paused across the threshold nothing changes; the next shown second decides.
  form.tickTimer.SetEnabled(false);
  settings::Options options = form.Options();
  options.earlyWarningMinutes = 0;
  form.ApplyOptions(options);
  EXPECT_EQ(form.digits.ForeColor(), forms::Rgb(10, 20, 30));
  options.earlyWarningMinutes = 2;
  form.ApplyOptions(options);
  EXPECT_EQ(form.digits.ForeColor(), kOrange);
  form.tickTimer.SetEnabled(true);
  sim_.AdvanceBy(1000);
  EXPECT_EQ(ShownBy(form), (Shown{"00:59", kOrange}));
}

TEST_F(OptionsTest, CountUpTargetRaisesTheReminderOnceAndCountsOn) {
  WriteOptions("正计时提醒=1\n");
  StartCountUp("1");
  timer::CountUpWindow& form = program_->Timers().CountUp();
  sim_.AdvanceBy(59'000);
  EXPECT_EQ(ShownBy(form), (Shown{"00:59", timer::kDesignDigitColor}));
  EXPECT_EQ(Reminders(), 0);
  sim_.AdvanceBy(1000);
  EXPECT_EQ(ShownBy(form), (Shown{"01:00", kRed}));
  EXPECT_EQ(Reminders(), 1);
  sim_.AdvanceBy(120'000);
  EXPECT_EQ(ShownBy(form), (Shown{"03:00", kRed}));
  EXPECT_EQ(Reminders(), 1);
}

TEST_F(OptionsTest, CountUpWithoutTheOptionOrATargetNeverReminds) {
  const struct {
    const char* options;
    const char* entry;
  } cases[] = {{"", "1"}, {"正计时提醒=1\n", "abc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.options) + c.entry);
    TearDown();
    SetUp();
    WriteOptions(c.options);
    StartCountUp(c.entry);
    sim_.AdvanceBy(120'000);
    EXPECT_EQ(ShownBy(program_->Timers().CountUp()), (Shown{"02:00", timer::kDesignDigitColor}));
    EXPECT_EQ(Reminders(), 0);
  }
}

TEST_F(OptionsTest, DigitSizeAndOutlineShapeTheWindow) {
  StartCountdown("20");
  const int plainWidth = program_->Timers().Countdown().Width();
  const int plainHeight = program_->Timers().Countdown().Height();
  const int right = program_->Timers().Countdown().Left() + program_->Timers().Countdown().Width();

  TearDown();
  SetUp();
  WriteOptions("字号=84\n");
  StartCountdown("20");
  timer::CountdownWindow& big = program_->Timers().Countdown();
  EXPECT_EQ(big.digits.GetFont().size, 84);
  EXPECT_EQ(big.Width(), sim_.MeasureText(big.digits.GetFont(), "20:00").width * 15);
  EXPECT_GT(big.Height(), plainHeight);
  EXPECT_GT(big.Width(), plainWidth);
  EXPECT_EQ(big.Left() + big.Width(), right);  // still 500 twips from the right edge

  // The outline adds its ring on every side, in white around the dark blue digits.
  settings::Options options = big.Options();
  options.outline = true;
  const int bigWidth = big.Width();
  const int bigRight = big.Left() + big.Width();
  big.ApplyOptions(options);
  EXPECT_EQ(big.digits.Outline(), forms::kWhite);
  EXPECT_EQ(big.Width(), bigWidth + 2 * forms::kOutlinePixels * 15);
  EXPECT_EQ(big.Left() + big.Width(), bigRight);
  big.SetDigitColor(forms::Rgb(255, 255, 0));
  EXPECT_EQ(big.digits.Outline(), forms::kBlack);
}

TEST_F(OptionsTest, TheChosenScreenHoldsTheDigitsAndTheReminder) {
  // A second screen right of the primary, taller and placed lower.
  const forms::PixelRect primary{0, 0, 1920, 1080};
  const forms::PixelRect second{1920, 100, 1920 + 1280, 100 + 1024};
  const struct {
    const char* option;
    forms::PixelRect expected;
  } cases[] = {
      {"", primary}, {"显示器=1\n", second}, {"显示器=2\n", primary},  // a screen that is not there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    TearDown();
    SetUp();
    sim_.SetScreens({primary, second});
    WriteOptions(c.option);
    StartCountdown("0");  // time-up at once: the reminder rises too
    const timer::CountdownWindow& digits = program_->Timers().Countdown();
    EXPECT_EQ(digits.Top(), c.expected.top * 15 + 300);
    EXPECT_EQ(digits.Left() + digits.Width(), c.expected.right * 15 - 500);
    const forms::Form* reminder = program_->Reminder().PopupIfLoaded();
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->Left() + reminder->Width(), c.expected.right * 15);
    EXPECT_GE(reminder->Top(), c.expected.top * 15);
  }
}

TEST_F(OptionsTest, DigitsFollowTheirScreenWhenScreensChange) {
  const forms::PixelRect primary{0, 0, 1920, 1080};
  const forms::PixelRect second{1920, 0, 1920 + 1280, 1024};
  sim_.SetScreens({primary, second});
  WriteOptions("显示器=1\n");
  StartCountdown("20");
  timer::CountdownWindow& form = program_->Timers().Countdown();
  EXPECT_EQ(form.Left() + form.Width(), second.right * 15 - 500);

  // The projector is unplugged: the digits come back to the primary screen's top right.
  sim_.SetScreens({primary});
  forms::screen::ScreensChanged();
  EXPECT_EQ(form.Left() + form.Width(), primary.right * 15 - 500);
  EXPECT_EQ(form.Top(), 300);
  // And plugged in again: back on the chosen screen.
  sim_.SetScreens({primary, second});
  forms::screen::ScreensChanged();
  EXPECT_EQ(form.Left() + form.Width(), second.right * 15 - 500);
}

TEST_F(OptionsTest, ChimeSoundsOnceAsTheTimeUpReminderRises) {
  struct Case {
    const char* name;
    const char* options;
    bool countdown;
    bool chimes;
  };
  const Case cases[] = {
      {"countdown", "提示音=1\n", true, true},
      {"countdown with overtime", "提示音=1\n超时计时=1\n", true, true},
      {"count-up target", "提示音=1\n正计时提醒=1\n", false, true},
      {"countdown, option off", "", true, false},
      {"count-up target, option off", "正计时提醒=1\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    sim_.ResetDesktop();
    WriteOptions(c.options);
    if (c.countdown) {
      StartCountdown("1");
    } else {
      StartCountUp("1");
    }
    sim_.AdvanceBy(59'000);
    EXPECT_EQ(sim_.SoundsPlayed(), std::vector<std::string>{});
    EXPECT_EQ(Reminders(), 0);
    sim_.AdvanceBy(1000);
    EXPECT_EQ(Reminders(), 1);
    const std::vector<std::string> once = {timer::kChimeSound};
    EXPECT_EQ(sim_.SoundsPlayed(), c.chimes ? once : std::vector<std::string>{});
    // Counting on (overtime, count-up) or waiting at 00:00: no second chime.
    sim_.AdvanceBy(10 * 60'000);
    EXPECT_EQ(sim_.SoundsPlayed(), c.chimes ? once : std::vector<std::string>{});
  }
}

TEST_F(OptionsTest, ChimeIsForTimeUpOnly) {
  // The reminder that tells of a missing tray at start-up rises without it.
  WriteOptions("提示音=1\n");
  sim_.SetTrayAvailable(false);
  StartProgram();
  ASSERT_NE(program_->Reminder().PopupIfLoaded(), nullptr);
  EXPECT_EQ(sim_.SoundsPlayed(), std::vector<std::string>{});
}

TEST(OutlineColourTest, ContrastsWithTheDigits) {
  const struct {
    forms::OleColor digits;
    forms::OleColor outline;
  } cases[] = {
      {forms::Rgb(0, 0, 192), forms::kWhite},     {forms::Rgb(255, 0, 0), forms::kWhite},
      {forms::Rgb(255, 165, 0), forms::kBlack},   {forms::Rgb(255, 255, 255), forms::kBlack},
      {forms::Rgb(128, 128, 128), forms::kBlack}, {forms::Rgb(127, 127, 127), forms::kWhite},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(timer::OutlineColorFor(c.digits), c.outline) << std::hex << c.digits;
  }
}

}  // namespace
