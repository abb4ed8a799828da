#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TrayFixture.h"
#include "popup/ReminderPopup.h"
#include "tray/TrayIcon.h"

namespace {

const std::vector<std::string> kMenuCaptions = {
    "计时停止",    "计时暂停", "隐藏", "加一分钟", "减一分钟", "-", "设置计时数字颜色(&S)",
    "选项(&O)...", "退出(&X)", "-",    "关于(&A)",
};

class TrayIconTest : public TrayTest {
 protected:
  int LogLines(const std::string& text) const {
    return static_cast<int>(std::count(sim_.EventLog().begin(), sim_.EventLog().end(), text));
  }
};

TEST_F(TrayIconTest, StartUpAddsTheIconWithItsTwoLineTipAndOneBalloon) {
  StartProgram();
  ASSERT_TRUE(sim_.TrayIcon().has_value());
  const sim::TrayIconRecord& icon = *sim_.TrayIcon();
  EXPECT_EQ(icon.picture, "tray_icon.png");
  EXPECT_EQ(icon.picture, About().Icon());
  EXPECT_EQ(icon.tip, "Corvask\r\n     --BY:Halvek");
  ASSERT_EQ(sim_.Balloons().size(), 1u);
  EXPECT_EQ(sim_.Balloons()[0].title, "提醒");
  EXPECT_EQ(sim_.Balloons()[0].text, "单击或右键显示菜单!");
  EXPECT_EQ(sim_.Balloons()[0].icon, forms::BalloonIcon::Information);

  // A desktop with a tray needs no other hint.
  EXPECT_EQ(LogLines(tray::kNoTrayLogLine), 0);
  EXPECT_EQ(program_->Reminder().PopupIfLoaded(), nullptr);
  EXPECT_FALSE(About().Visible());
}

TEST_F(TrayIconTest, OnlyALeftOrARightPressOpensTheMenu) {
  struct Case {
    const char* what;
    forms::TrayClick click;
    bool opens;
  };
  const Case cases[] = {
      {"left press", forms::TrayClick::LeftPress, true},
      {"right press", forms::TrayClick::RightPress, true},
      {"middle press", forms::TrayClick::MiddlePress, false},
      {"double click", forms::TrayClick::DoubleClick, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    StartProgram();
    ASSERT_TRUE(sim_.ClickTray(c.click));
    if (!c.opens) {
      EXPECT_TRUE(sim_.MenuPopups().empty());
      continue;
    }
    ASSERT_EQ(sim_.MenuPopups().size(), 1u);
    EXPECT_EQ(sim_.MenuPopups()[0].menu, "trayMenu");
    EXPECT_EQ(sim_.MenuPopups()[0].captions, kMenuCaptions);
  }
}

TEST_F(TrayIconTest, MouseMovesOverTheAboutWindowNeverOpenTheMenu) {
  StartProgram();
  Choose("aboutItem");
  const std::size_t popups = sim_.MenuPopups().size();
  for (const int x : {0, 100, 282}) {
    for (const int buttons : {0, forms::kLeftButton, forms::kRightButton}) {
      sim_.MoveMouse(About(), x, 339, buttons);
    }
  }
  EXPECT_EQ(sim_.MenuPopups().size(), popups);
}

TEST_F(TrayIconTest, AMenuClosedWithoutAChoiceChangesNothing) {
  StartProgram();
  StartCountUp();
  Choose("");
  sim_.QueueMenuChoice("");
  ASSERT_TRUE(sim_.ClickTray(forms::TrayClick::RightPress));
  EXPECT_EQ(sim_.MenuPopups().size(), 2u);
  EXPECT_TRUE(sim_.MessageBoxes().empty());
  EXPECT_TRUE(program_->Timers().CountUp().tickTimer.Enabled());
  EXPECT_TRUE(program_->Timers().CountUp().digits.Visible());
  EXPECT_EQ(PauseCaption(), tray::kPauseCaption);
}

TEST_F(TrayIconTest, TextsAreCutToTheirRoomAtACharacterBoundary) {
  struct Case {
    std::string text;
    std::size_t maxBytes;
    std::string fitted;
  };
  const std::string han = "中";  // two bytes in code page 936
  std::string hundredHan;
  for (int i = 0; i < 100; ++i) hundredHan += han;
  const Case cases[] = {
      {std::string(127, 'a'), tray::kTooltipBytes, std::string(127, 'a')},
      {std::string(200, 'a'), tray::kTooltipBytes, std::string(127, 'a')},
      {std::string(126, 'a') + han, tray::kTooltipBytes, std::string(126, 'a')},
      {std::string(125, 'a') + han + "b", tray::kTooltipBytes, std::string(125, 'a') + han},
      {hundredHan, tray::kBalloonTitleBytes, hundredHan.substr(0, 31 * han.size())},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
      {"", tray::kBalloonTitleBytes, ""},
      {tray::kTrayTip, tray::kTooltipBytes, tray::kTrayTip},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tray::FitText(c.text, c.maxBytes), c.fitted) << c.text.substr(0, 20);
  }
}

TEST_F(TrayIconTest, ExitRemovesTheIconAndItIsNeverAddedAgain) {
  StartProgram();
  StartCountdown("10");
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  Choose("stopItem");
  Choose("aboutItem");
  forms::Dispatch([&] { About().CloseRequested(); });
  EXPECT_TRUE(sim_.TrayIcon().has_value());
  EXPECT_EQ(sim_.Balloons().size(), 1u);  // once per run
  Choose("exitItem");
  EXPECT_FALSE(sim_.TrayIcon().has_value());
  EXPECT_FALSE(sim_.ClickTray(forms::TrayClick::LeftPress));
}

class NoTrayTest : public TrayIconTest {
 protected:
  void SetUp() override {
    TrayIconTest::SetUp();
    sim_.SetTrayAvailable(false);
  }
};

TEST_F(NoTrayTest, StartUpSaysOnceHowToReachTheMenu) {
  StartProgram();
  EXPECT_FALSE(sim_.TrayIcon().has_value());
  EXPECT_TRUE(sim_.Balloons().empty());
  EXPECT_EQ(LogLines(tray::kNoTrayLogLine), 1);
  EXPECT_EQ(LogLines(std::string("Reminder: ") + tray::kNoTrayHint), 1);
  ASSERT_NE(program_->Reminder().PopupIfLoaded(), nullptr);
  sim_.AdvanceBy(popup::ReminderPopup::kSlideSteps * popup::ReminderPopup::kSlideStepMs);
  EXPECT_EQ(program_->Reminder().PopupIfLoaded()->message.Caption(), tray::kNoTrayHint);
  EXPECT_TRUE(program_->Setup().Visible());

  // Nothing more is said during the run.
  StartCountUp();
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  sim_.Press(program_->Timers().CountUp().digits, forms::kRightButton);
  StartCountUp();
  EXPECT_EQ(LogLines(tray::kNoTrayLogLine), 1);
}

TEST_F(NoTrayTest, AMiddlePressOnTheDigitsOpensTheMenu) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartProgram();
    c.countdown ? StartCountdown("10") : StartCountUp();
    sim_.QueueMenuChoice("pauseItem");
    sim_.Press(InUse()->digits, forms::kMiddleButton);
    ASSERT_EQ(sim_.MenuPopups().size(), 1u);
    // Without a tooltip, the countdown's end heads the menu, greyed.
    std::vector<std::string> captions = kMenuCaptions;
    if (c.countdown) captions.insert(captions.begin(), "结束于 09:10");
    EXPECT_EQ(sim_.MenuPopups()[0].captions, captions);
    EXPECT_FALSE(InUse()->tickTimer.Enabled());
    EXPECT_EQ(sim_.DragRequests(*InUse()), 0);

    // The right button keeps its stop command.
    sim_.QueueAnswer(forms::MessageBoxAnswer::No);
    sim_.Press(InUse()->digits, forms::kRightButton);
    EXPECT_EQ(sim_.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim_.MenuPopups().size(), 1u);

    sim_.QueueMenuChoice("exitItem");
    sim_.Press(InUse()->digits, forms::kMiddleButton);
    EXPECT_TRUE(sim_.QuitRequested());
  }
}

TEST_F(TrayIconTest, WithATrayTheMiddleButtonOnTheDigitsDoesNothing) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartProgram();
    c.countdown ? StartCountdown("10") : StartCountUp();
    sim_.Press(InUse()->digits, forms::kMiddleButton);
    EXPECT_TRUE(sim_.MenuPopups().empty());
    EXPECT_TRUE(sim_.MessageBoxes().empty());
    EXPECT_TRUE(InUse()->tickTimer.Enabled());
  }
}

}  // namespace
