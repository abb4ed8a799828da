#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ProgramFixture.h"
#include "app/Program.h"
#include "settings/NumberText.h"
#include "setup/SetupWindow.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "timer/Timers.h"
#include "tray/AboutWindow.h"

namespace {

class SetupWindowTest : public ProgramTest {};

TEST_F(SetupWindowTest, StartUpShowsTheCentredSetupWindow) {
  StartProgram();
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::None);
  EXPECT_TRUE(sim_.MessageBoxes().empty());
  setup::SetupWindow& form = program_->Setup();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.Caption(), "MaredoCorvaskBY:Lindqvar");
  EXPECT_EQ(form.Left(), (1920 * 15 - 6045) / 2);
  EXPECT_EQ(form.Top(), (1080 * 15 - 3780) / 2);
  EXPECT_EQ(form.GetBorderStyle(), forms::BorderStyle::None);
  EXPECT_TRUE(form.ShowInTaskbar());
  EXPECT_EQ(form.BackColor(), forms::kSeeThroughKey);
  EXPECT_EQ(form.KeyColor(), forms::kSeeThroughKey);
  EXPECT_TRUE(form.Topmost());
  EXPECT_EQ(form.FocusControl(), &form.lengthEntry);
  EXPECT_EQ(form.lengthEntry.Text(), "10");
  EXPECT_EQ(form.lengthEntry.BackColor(), forms::kWhite);
  // Activation replaces the designed captions.
  EXPECT_EQ(form.countdownButton.Caption(), "倒计时");
  EXPECT_EQ(form.countUpButton.Caption(), "正计时");
  // The tray host is loaded and hidden before the setup window appears.
  EXPECT_FALSE(program_->Tray().About().Visible());
  // Reading the settings never creates the file.
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

TEST_F(SetupWindowTest, PictureOutlinesTheWindow) {
  StartProgram();
  const forms::Bitmap surface = program_->Setup().Surface();
  ASSERT_EQ(surface.Width(), 403);
  ASSERT_EQ(surface.Height(), 252);
  // The picture's transparent corners and the strip it does not cover are key-coloured.
  EXPECT_EQ(surface.At(0, 0), forms::kSeeThroughKey);
  EXPECT_EQ(surface.At(401, 100), forms::kSeeThroughKey);
  EXPECT_EQ(surface.At(100, 251), forms::kSeeThroughKey);
  // The panel itself is opaque and never the key colour.
  for (int y = 20; y < 230; ++y) {
    for (int x = 20; x < 380; ++x)
      ASSERT_NE(surface.At(x, y), forms::kSeeThroughKey) << x << "," << y;
  }
}

TEST_F(SetupWindowTest, SecondInstanceIsRefused) {
  sim_.SetPrevInstance(true);
  StartProgram();
  ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
  EXPECT_EQ(sim_.MessageBoxes()[0].text, "程序已启动");
  EXPECT_EQ(sim_.MessageBoxes()[0].title, "错误提示");
  EXPECT_EQ(sim_.MessageBoxes()[0].kind, forms::MessageBoxKind::Warning);
  EXPECT_TRUE(sim_.QuitRequested());
  EXPECT_EQ(program_->SetupIfLoaded(), nullptr);
}

TEST_F(SetupWindowTest, StoredLengthFillsTheEntry) {
  WriteSettings("[配置]\r\n默认时间= 25 \r\n");
  StartProgram();
  EXPECT_EQ(program_->Setup().lengthEntry.Text(), "25");
}

TEST_F(SetupWindowTest, StoredTextThatIsNoNumberIsShownAsItIs) {
  WriteSettings("[配置]\r\n默认时间=半小时\r\n");
  StartProgram();
  EXPECT_EQ(program_->Setup().lengthEntry.Text(), "半小时");
}

TEST_F(SetupWindowTest, CountdownStoresTheLengthForTheNextRun) {
  StartProgram();
  program_->Setup().lengthEntry.SetText("25");
  sim_.Click(program_->Setup().countdownButton);
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::Countdown);
  EXPECT_FALSE(program_->Setup().Visible());
  EXPECT_TRUE(program_->Setup().IsLoaded());
  EXPECT_TRUE(program_->Timers().Countdown().Visible());
  // "[配置]\r\n默认时间=25\r\n" in code page 936.
  EXPECT_EQ(SettingsBytes(), "[\xC5\xE4\xD6\xC3]\r\n\xC4\xAC\xC8\xCF\xCA\xB1\xBC\xE4=25\r\n");

  // The next run starts with it.
  program_.emplace();
  StartProgram();
  EXPECT_EQ(program_->Setup().lengthEntry.Text(), "25");
}

TEST_F(SetupWindowTest, CountUpStoresNothing) {
  WriteSettings("[配置]\r\n默认时间=45\r\n");
  const std::string before = SettingsBytes();
  StartProgram();
  program_->Setup().lengthEntry.SetText("7");
  sim_.Click(program_->Setup().countUpButton);
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::CountUp);
  EXPECT_TRUE(program_->Timers().CountUp().Visible());
  EXPECT_EQ(program_->Timers().CountdownIfLoaded(), nullptr);
  EXPECT_EQ(SettingsBytes(), before);
}

TEST_F(SetupWindowTest, UnusableEntryIsRefusedAndKept) {
  for (const char* entry : {"", "abc", "-5", "32768", "1e3", "10分钟半", "0x10", "1,000"}) {
    SCOPED_TRACE(entry);
    TearDown();
    SetUp();
    StartProgram();
    program_->Setup().lengthEntry.SetText(entry);
    sim_.Click(program_->Setup().countdownButton);
    ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim_.MessageBoxes()[0].text, setup::kBadLengthMessage);
    EXPECT_EQ(sim_.MessageBoxes()[0].kind, forms::MessageBoxKind::Warning);
    EXPECT_TRUE(program_->Setup().Visible());
    EXPECT_EQ(program_->Setup().lengthEntry.Text(), entry);
    EXPECT_EQ(program_->Setup().FocusControl(), &program_->Setup().lengthEntry);
    EXPECT_EQ(program_->Timers().CountdownIfLoaded(), nullptr);
    EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::None);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
  }
}

TEST_F(SetupWindowTest, StopBringsTheWindowBackAsItWas) {
  StartProgram();
  program_->Setup().Move(1500, 900);
  program_->Setup().lengthEntry.SetText("3");
  sim_.Click(program_->Setup().countdownButton);
  program_->Setup().countdownButton.SetCaption("changed");
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  sim_.Press(program_->Timers().Countdown().digits, forms::kRightButton);
  EXPECT_TRUE(program_->Setup().Visible());
  EXPECT_EQ(program_->Setup().Left(), 1500);
  EXPECT_EQ(program_->Setup().Top(), 900);
  EXPECT_EQ(program_->Setup().lengthEntry.Text(), "3");
  EXPECT_EQ(program_->Setup().countdownButton.Caption(), "倒计时");
}

TEST_F(SetupWindowTest, DragsOnTheBodyWithTheLeftButtonAlone) {
  StartProgram();
  setup::SetupWindow& form = program_->Setup();
  sim_.MoveMouse(form, 380, 30, forms::kLeftButton);
  EXPECT_EQ(sim_.DragRequests(form), 1);
  sim_.MoveMouse(form, 380, 30, forms::kLeftButton | forms::kRightButton);
  sim_.MoveMouse(form, 380, 30, 0);
  EXPECT_EQ(sim_.DragRequests(form), 1);
  // Over a label the move belongs to the label, not to the window body.
  sim_.MoveMouse(form, form.prompt.Left() / 15 + 2, form.prompt.Top() / 15 + 2, forms::kLeftButton);
  EXPECT_EQ(sim_.DragRequests(form), 1);
}

// Keys pressed (down and up) one after the other, each with its shift state.
using Keys = std::vector<std::pair<forms::Key, int>>;
constexpr std::pair<forms::Key, int> kTab{forms::Key::Tab, 0};
constexpr std::pair<forms::Key, int> kShiftTab{forms::Key::Tab, forms::kShiftMask};
constexpr std::pair<forms::Key, int> kEnter{forms::Key::Enter, 0};
constexpr std::pair<forms::Key, int> kSpace{forms::Key::Space, 0};

// The top-left dot of the focus mark, (9, 6) of the 93 x 29 button, in the caption's black.
bool ShowsFocusMark(const skinbutton::SkinButton& button) {
  return button.DisplayedImage()->At(9, 6) == forms::kBlack;
}

TEST_F(SetupWindowTest, KeysStartWhatTheFocusedControlStarts) {
  struct Case {
    const char* what;
    const char* entry;
    Keys keys;
    timer::TimerMode mode;
    bool warned;
  };
  using timer::TimerMode;
  const Case cases[] = {
      {"Enter in the entry starts the countdown", "25", {kEnter}, TimerMode::Countdown, false},
      {"Enter in the entry with a bad length warns", "abc", {kEnter}, TimerMode::None, true},
      {"Space in the entry starts nothing", "25", {kSpace}, TimerMode::None, false},
      {"Tab, Space: the countdown button", "7", {kTab, kSpace}, TimerMode::Countdown, false},
      {"Tab, Enter: the countdown button", "7", {kTab, kEnter}, TimerMode::Countdown, false},
      {"Tab, Space with a bad length warns", "-5", {kTab, kSpace}, TimerMode::None, true},
      {"Tab, Tab, Space: the count-up button",
       "7",
       {kTab, kTab, kSpace},
       TimerMode::CountUp,
       false},
      {"Tab, Tab, Enter: the count-up button, not the default one",
       "7",
       {kTab, kTab, kEnter},
       TimerMode::CountUp,
       false},
      {"Shift+Tab, Space: back round to the count-up button",
       "7",
       {kShiftTab, kSpace},
       TimerMode::CountUp,
       false},
      {"three Tabs come back to the entry",
       "7",
       {kTab, kTab, kTab, kEnter},
       TimerMode::Countdown,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    StartProgram();
    setup::SetupWindow& form = program_->Setup();
    form.lengthEntry.SetText(c.entry);
    for (const auto& [code, shift] : c.keys) sim_.PressKey(form, code, shift);

    EXPECT_EQ(program_->Timers().Mode(), c.mode);
    EXPECT_EQ(form.Visible(), c.mode == TimerMode::None);
    EXPECT_EQ(program_->Timers().CountdownIfLoaded() != nullptr, c.mode == TimerMode::Countdown);
    EXPECT_EQ(program_->Timers().CountUpIfLoaded() != nullptr, c.mode == TimerMode::CountUp);
    // Only a countdown stores the length, as typed.
    if (c.mode == TimerMode::Countdown) {
      EXPECT_TRUE(SettingsBytes().ends_with(std::string("=") + c.entry + "\r\n"));
    } else {
      EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
    }
    ASSERT_EQ(sim_.MessageBoxes().size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(sim_.MessageBoxes()[0].text, setup::kBadLengthMessage);
      // Back to the entry, which keeps the text; the button lets go of the focus and its mark.
      EXPECT_EQ(form.FocusControl(), &form.lengthEntry);
      EXPECT_EQ(form.lengthEntry.Text(), c.entry);
      EXPECT_FALSE(form.countdownButton.HasFocus());
      EXPECT_FALSE(ShowsFocusMark(form.countdownButton));
    }
  }
}

TEST_F(SetupWindowTest, TabMovesTheFocusMarkFromButtonToButton) {
  StartProgram();
  setup::SetupWindow& form = program_->Setup();
  EXPECT_EQ(form.TabOrder(), (std::vector<forms::Control*>{&form.lengthEntry, &form.countdownButton,
                                                           &form.countUpButton}));
  EXPECT_EQ(form.DefaultButton(), &form.countdownButton);
  struct Step {
    std::pair<forms::Key, int> key;
    const forms::Control* focus;
    bool countdownMarked;
    bool countUpMarked;
  };
  const Step steps[] = {
      {kTab, &form.countdownButton, true, false},
      {kTab, &form.countUpButton, false, true},
      {kTab, &form.lengthEntry, false, false},
      {kShiftTab, &form.countUpButton, false, true},
      {kShiftTab, &form.countdownButton, true, false},
  };
  EXPECT_FALSE(ShowsFocusMark(form.countdownButton));
  EXPECT_FALSE(ShowsFocusMark(form.countUpButton));
  for (const Step& step : steps) {
    sim_.PressKey(form, step.key.first, step.key.second);
    EXPECT_EQ(form.FocusControl(), step.focus);
    EXPECT_EQ(form.countdownButton.HasFocus(), step.countdownMarked);
    EXPECT_EQ(ShowsFocusMark(form.countdownButton), step.countdownMarked);
    EXPECT_EQ(ShowsFocusMark(form.countUpButton), step.countUpMarked);
  }
  // While Enter is down on the focused button it looks pressed, without the mark.
  form.lengthEntry.SetText("abc");
  sim_.Key(form, forms::KeyEventType::Down, forms::Key::Enter);
  EXPECT_FALSE(ShowsFocusMark(form.countdownButton));
  EXPECT_TRUE(sim_.MessageBoxes().empty());
}

TEST(ToMinutesTest, AcceptsPlainWholeMinutes) {
  struct Case {
    const char* text;
    std::optional<int> minutes;
  };
  const Case cases[] = {
      {"0", 0},
      {"10", 10},
      {"  25\t", 25},
      {"+7", 7},
      {"007", 7},
      {"32767", 32767},
      {"32767.4", 32767},
      {"32767.5", std::nullopt},
      {"0.5", 0},
      {"1.5", 2},
      {"2.5", 2},
      {"2.51", 3},
      {".7", 1},
      {"5.", 5},
      {"\xEF\xBC\x91\xEF\xBC\x95", 15},  // full-width digits
      {"\xE3\x80\x80"
       "30\xE3\x80\x80",
       30},  // full-width spaces
      {"", std::nullopt},
      {" ", std::nullopt},
      {".", std::nullopt},
      {"-1", std::nullopt},
      {"-0", std::nullopt},
      {"32768", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1e2", std::nullopt},
      {"1 0", std::nullopt},
      {"ten", std::nullopt},
      {"&H10", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settings::ToMinutes(c.text), c.minutes) << '"' << c.text << '"';
  }
}

TEST(ToStoredNumberTest, AcceptsSignedDecimalIntegers) {
  EXPECT_EQ(settings::ToStoredNumber("255"), 255);
  EXPECT_EQ(settings::ToStoredNumber(" 16711680 "), 16711680);
  EXPECT_EQ(settings::ToStoredNumber("-2147483635"), -2147483635);
  EXPECT_EQ(settings::ToStoredNumber("2147483647"), 2147483647);
  EXPECT_EQ(settings::ToStoredNumber("-2147483648"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(settings::ToStoredNumber("2147483648"), std::nullopt);
  EXPECT_EQ(settings::ToStoredNumber(""), std::nullopt);
  EXPECT_EQ(settings::ToStoredNumber("red"), std::nullopt);
  EXPECT_EQ(settings::ToStoredNumber("0xFF"), std::nullopt);
}

}  // namespace
