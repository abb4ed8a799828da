#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TrayFixture.h"
#include "popup/ReminderPopup.h"
#include "tray/TrayIcon.h"

namespace {

const std::vector<std::string> kMenuCaptions = {
    "计时停止", "计时暂停", "隐藏", "-", "设置计时数字颜色(&S)", "退出(&X)", "-", "关于(&A)",
};

class TrayIconTest : public TrayTest {
 protected:
  int LogLines(const std::string& text) const {
    return static_cast<int>(std::count(sim_.EventLog().begin(), sim_.EventLog().end(), text));
  }
};

TEST_F(TrayIconTest, StartUpAddsTheIconWithItsTwoLineTipAndOneBalloon) {
  StartProgram();
  ASSERT_EQ(sim_.TrayIcons().size(), 1u);
  const sim::TrayIconRecord& icon = sim_.TrayIcons()[0];
  EXPECT_EQ(icon.owner, &About());
  EXPECT_EQ(icon.id, 1u);
  EXPECT_EQ(icon.picture, "tray_icon.png");
  EXPECT_EQ(icon.picture, About().Icon());
  EXPECT_EQ(icon.tip, "Corvask\r\n     --BY:Halvek");
  ASSERT_EQ(sim_.Balloons().size(), 1u);
  EXPECT_EQ(sim_.Balloons()[0].title, "提醒");
  EXPECT_EQ(sim_.Balloons()[0].text, "单击或右键显示菜单!");
  EXPECT_EQ(sim_.Balloons()[0].icon, 1);

  // The record as the balloon left it.
  const forms::NotifyIconData& data = tray::TrayIconData;
  EXPECT_EQ(data.cbSize, 488u);
  EXPECT_EQ(data.hWnd, &About());
  EXPECT_EQ(data.uID, 1u);
  EXPECT_EQ(data.uFlags, 16u);
  EXPECT_EQ(data.uCallbackMessage, 512u);
  EXPECT_EQ(data.dwInfoFlags, 1u);

  // A desktop with a tray needs no other hint.
  EXPECT_EQ(LogLines(tray::kNoTrayLogLine), 0);
  EXPECT_EQ(popup::reminderPopupIfLoaded(), nullptr);
  EXPECT_FALSE(About().Visible());
}

TEST_F(TrayIconTest, OnlyALeftOrARightPressOpensTheMenu) {
  struct Case {
    const char* what;
    int message;
    bool opens;
  };
  const Case cases[] = {
      {"move", 512, false},
      {"left down", 513, true},
      {"left up", 514, false},
      {"left double-click", 515, false},
      {"right down", 516, true},
      {"right up", 517, false},
      {"right double-click", 518, false},
      {"middle down", 519, false},
      {"middle up", 520, false},
      {"middle double-click", 521, false},
      {"nothing", 0, false},
  };
  // The number travels as a position in twips, so it must come back whole at any resolution.
  for (const int twipsPerPixel : {15, 12, 10}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(twipsPerPixel));
      TearDown();
      SetUp();
      sim_.SetScreen(forms::ScreenMetrics{1920, 1080, twipsPerPixel, twipsPerPixel});
      StartProgram();
      ASSERT_TRUE(sim_.SendTrayMessage(c.message));
      if (!c.opens) {
        EXPECT_TRUE(sim_.MenuPopups().empty());
        continue;
      }
      ASSERT_EQ(sim_.MenuPopups().size(), 1u);
      EXPECT_EQ(sim_.MenuPopups()[0].menu, "trayMenu");
      EXPECT_EQ(sim_.MenuPopups()[0].captions, kMenuCaptions);
    }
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
  ASSERT_TRUE(sim_.SendTrayMessage(forms::kWmRButtonDown));
  EXPECT_EQ(sim_.MenuPopups().size(), 2u);
  EXPECT_TRUE(sim_.MessageBoxes().empty());
  EXPECT_TRUE(timer::countUpWindow().tickTimer.Enabled());
  EXPECT_TRUE(timer::countUpWindow().digits.Visible());
  EXPECT_EQ(PauseCaption(), tray::kPauseCaption);
}

TEST_F(TrayIconTest, TextsAreCutToTheirFieldsAtACharacterBoundary) {
  struct Case {
    std::string text;
    std::size_t width;
    std::string fitted;
  };
  const std::string han = "中";  // two bytes in code page 936
  std::string hundredHan;
  for (int i = 0; i < 100; ++i) hundredHan += han;
  const Case cases[] = {
      {std::string(127, 'a'), 128, std::string(127, 'a')},
      {std::string(200, 'a'), 128, std::string(127, 'a')},
      {std::string(126, 'a') + han, 128, std::string(126, 'a')},
      {std::string(125, 'a') + han + "b", 128, std::string(125, 'a') + han},
      {hundredHan, 64, hundredHan.substr(0, 31 * han.size())},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 3, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
      {"", 64, ""},
      {tray::kTrayTip, 128, tray::kTrayTip},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tray::FitTextField(c.text, c.width), c.fitted) << c.text.substr(0, 20);
  }
}

TEST_F(TrayIconTest, ExitRemovesTheIconAndItIsNeverAddedAgain) {
  StartProgram();
  StartCountdown("10");
  sim_.QueueAnswer(forms::kMsgResultYes);
  Choose("stopItem");
  Choose("aboutItem");
  forms::Dispatch([&] { About().CloseRequested(); });
  EXPECT_EQ(sim_.TrayIcons().size(), 1u);
  EXPECT_EQ(sim_.Balloons().size(), 1u);  // once per run
  Choose("exitItem");
  EXPECT_TRUE(sim_.TrayIcons().empty());
  EXPECT_FALSE(sim_.SendTrayMessage(forms::kWmLButtonDown));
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
  EXPECT_TRUE(sim_.TrayIcons().empty());
  EXPECT_TRUE(sim_.Balloons().empty());
  EXPECT_EQ(LogLines(tray::kNoTrayLogLine), 1);
  EXPECT_EQ(LogLines(std::string("Reminder: ") + tray::kNoTrayHint), 1);
  ASSERT_NE(popup::reminderPopupIfLoaded(), nullptr);
  sim_.AdvanceBy(popup::ReminderPopup::kSlideSteps * popup::ReminderPopup::kSlideStepMs);
  EXPECT_EQ(popup::reminderPopupIfLoaded()->message.Caption(), tray::kNoTrayHint);
  EXPECT_TRUE(setup::setupWindow().Visible());

  // Nothing more is said during the run.
  StartCountUp();
  sim_.QueueAnswer(forms::kMsgResultYes);
  sim_.Press(timer::countUpWindow().digits, forms::kRightButton);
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
    EXPECT_EQ(sim_.MenuPopups()[0].captions, kMenuCaptions);
    EXPECT_FALSE(InUse()->tickTimer.Enabled());
    EXPECT_EQ(sim_.DragRequests(*InUse()), 0);

    // The right button keeps its stop command.
    sim_.QueueAnswer(forms::kMsgResultNo);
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
