// Later starts of the program: the request a later start hands to the running copy, what the
// running copy makes of it, and what the later start does with the answer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TrayFixture.h"
#include "app/Handover.h"
#include "forms/Platform.h"
#include "popup/ReminderPopup.h"
#include "settings/Gbk.h"

namespace {

using app::StartAction;
using forms::HandoverAnswer;

TEST(HandoverFormatTest, EveryRequestReadsBackAsItWasMade) {
  const app::StartRequest requests[] = {
      {},
      {.action = StartAction::Countdown, .length = "20", .problem = ""},
      {.action = StartAction::Countdown, .length = " 2.5 ", .problem = ""},
      {.action = StartAction::Countdown, .length = "２０", .problem = ""},
      {.action = StartAction::CountUp, .length = "", .problem = ""},
  };
  for (const app::StartRequest& request : requests) {
    SCOPED_TRACE(request.length);
    const std::optional<app::StartRequest> read = app::DecodeHandover(app::EncodeHandover(request));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->action, request.action);
    EXPECT_EQ(read->length, request.length);
  }
}

TEST(HandoverFormatTest, AnythingThisProgramDoesNotWriteIsRefused) {
  const std::string oversized =
      "speaker-timer/1\tcountdown\t" + std::string(forms::kMaxHandoverBytes, '1') + "\n";
  const std::string withNul = std::string("speaker-timer/1\tshow") + '\0' + "\n";
  const std::string cases[] = {
      "",
      "\n",
      "speaker-timer/1\tshow",                // no end of line: cut short
      "speaker-timer/2\tshow\n",              // another format
      "SPEAKER-TIMER/1\tshow\n",              //
      "speaker-timer/1 show\n",               // spaces are not the separator
      "speaker-timer/1\tquit\n",              // no such action
      "speaker-timer/1\tshow\textra\n",       //
      "speaker-timer/1\tcount-up\t20\n",      //
      "speaker-timer/1\tcountdown\n",         // a countdown needs its length
      "speaker-timer/1\tcountdown\tabc\n",    // one the entry would refuse
      "speaker-timer/1\tcountdown\t32768\n",  //
      "speaker-timer/1\tcountdown\t-5\n",     //
      "speaker-timer/1\tcountdown\t20\t\n",   //
      "speaker-timer/1\tcountdown\t20\r\n",   // control bytes
      "speaker-timer/1\tshow\n\n",            //
      "speaker-timer/1\tshow\nspeaker-timer/1\tcount-up\n",
      withNul,
      oversized,
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.substr(0, 60));
    EXPECT_FALSE(app::DecodeHandover(bytes).has_value());
  }
}

std::string Request(const app::StartRequest& request) {
  return app::EncodeHandover(request);
}
const app::StartRequest kShow{};
const app::StartRequest kCountdown20{
    .action = StartAction::Countdown, .length = "20", .problem = ""};
const app::StartRequest kCountUp{.action = StartAction::CountUp, .length = "", .problem = ""};

// The program that runs, and later starts reaching it.
class RunningCopyTest : public TrayTest {
 protected:
  void SetUp() override {
    TrayTest::SetUp();
    StartProgram();
  }
  std::optional<HandoverAnswer> LaterStart(const app::StartRequest& request) {
    return sim_.LaterStart(Request(request));
  }
};

TEST_F(RunningCopyTest, ALengthStartsThatCountdownAsIfTypedAndPressed) {
  EXPECT_EQ(LaterStart(kCountdown20), HandoverAnswer::Taken);
  ASSERT_NE(program_->Timers().CountdownIfLoaded(), nullptr);
  EXPECT_EQ(Digits(), "20:00");
  EXPECT_FALSE(program_->Setup().Visible());
  EXPECT_NE(SettingsBytes().find(settings::Utf8ToGbk("默认时间=20").value()), std::string::npos);
  EXPECT_TRUE(sim_.MessageBoxes().empty());
}

TEST_F(RunningCopyTest, OverARunningTimerOnlyYesToTheStopQuestionStartsTheNewOne) {
  StartCountUp();
  sim_.AdvanceBy(5000);

  sim_.QueueAnswer(forms::MessageBoxAnswer::No);
  EXPECT_EQ(LaterStart(kCountdown20), HandoverAnswer::Taken);
  ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
  EXPECT_EQ(sim_.MessageBoxes()[0].text, tray::kStopQuestion);
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::CountUp);
  EXPECT_EQ(Digits(), "00:05");

  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  EXPECT_EQ(LaterStart(kCountdown20), HandoverAnswer::Taken);
  EXPECT_EQ(sim_.MessageBoxes().size(), 2u);
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::Countdown);
  EXPECT_EQ(Digits(), "20:00");
  EXPECT_EQ(program_->Timers().CountUpIfLoaded(), nullptr);

  // From the countdown to the stopwatch: the count starts again from 00:00.
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  EXPECT_EQ(LaterStart(kCountUp), HandoverAnswer::Taken);
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::CountUp);
  EXPECT_EQ(Digits(), "00:00");
}

TEST_F(RunningCopyTest, APlainStartIsLeftToTheTrayIconWhereThereIsOne) {
  EXPECT_EQ(LaterStart(kShow), HandoverAnswer::TrayShown);
  EXPECT_TRUE(sim_.MenuPopups().empty());
  EXPECT_TRUE(sim_.MessageBoxes().empty());
}

TEST_F(RunningCopyTest, WithoutATrayAPlainStartBringsTheMenuWhoseExitEnds) {
  sim_.SetTrayAvailable(false);
  StartCountdown("5");
  sim_.QueueMenuChoice("hideItem");
  EXPECT_EQ(LaterStart(kShow), HandoverAnswer::Taken);
  ASSERT_EQ(sim_.MenuPopups().size(), 1u);
  EXPECT_FALSE(program_->Timers().Countdown().digits.Visible());

  // Nothing is left on screen; the next plain start still reaches the program.
  sim_.QueueMenuChoice("exitItem");
  EXPECT_EQ(LaterStart(kShow), HandoverAnswer::Taken);
  EXPECT_EQ(sim_.MenuPopups().size(), 2u);
  EXPECT_TRUE(sim_.QuitRequested());
  EXPECT_EQ(sim_.ExitStatus(), 0);
}

TEST_F(RunningCopyTest, ARequestItDoesNotKnowIsRefusedLoggedAndChangesNothing) {
  sim_.ClearEventLog();
  EXPECT_EQ(sim_.LaterStart("speaker-timer/1\tquit\n"), HandoverAnswer::Refused);
  EXPECT_EQ(sim_.LaterStart(std::string(forms::kMaxHandoverBytes + 1, 'x')),
            HandoverAnswer::Refused);
  EXPECT_EQ(sim_.EventLog().size(), 1u);  // the oversized one never reached the program
  EXPECT_TRUE(program_->Setup().Visible());
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::None);
  // And it still hears the next one.
  EXPECT_EQ(LaterStart(kCountUp), HandoverAnswer::Taken);
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::CountUp);
}

// A later start: the program that already runs does the work; this one only hands it over.
class LaterCopyTest : public TrayTest {
 protected:
  void SetUp() override {
    TrayTest::SetUp();
    sim_.SetPrevInstance(true);
  }
  void Start(const app::StartRequest& request) {
    forms::Dispatch([&] { program_->Main(request); });
  }
};

TEST_F(LaterCopyTest, HandsItsRequestOverAndEndsByTheAnswer) {
  const struct {
    const char* name;
    app::StartRequest request;
    std::optional<HandoverAnswer> answer;
    bool refusalShown;
    int exitStatus;
  } cases[] = {
      {"taken", kCountdown20, HandoverAnswer::Taken, false, 0},
      {"taken, plain start without a tray", kShow, HandoverAnswer::Taken, false, 0},
      {"the running copy has its tray icon", kShow, HandoverAnswer::TrayShown, true, 0},
      {"refused", kCountUp, HandoverAnswer::Refused, true, 1},
      {"no answer", kCountdown20, std::nullopt, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    sim_.SetRunningCopyAnswer(c.answer);
    Start(c.request);
    ASSERT_EQ(sim_.HandedOver().size(), 1u);
    EXPECT_EQ(sim_.HandedOver()[0], Request(c.request));
    ASSERT_EQ(sim_.MessageBoxes().size(), c.refusalShown ? 1u : 0u);
    if (c.refusalShown) {
      EXPECT_EQ(sim_.MessageBoxes()[0].text, "程序已启动");
      EXPECT_EQ(sim_.MessageBoxes()[0].title, "错误提示");
    }
    EXPECT_TRUE(sim_.QuitRequested());
    EXPECT_EQ(sim_.ExitStatus(), c.exitStatus);
    // This copy shows nothing of its own and touches nothing.
    EXPECT_EQ(program_->SetupIfLoaded(), nullptr);
    EXPECT_EQ(program_->Timers().CountdownIfLoaded(), nullptr);
    EXPECT_FALSE(sim_.TrayIcon().has_value());
    EXPECT_EQ(SettingsBytes(), "");
  }
}

// Time is up where no tray icon leads back to the program.
class TimeUpWithoutTrayTest : public TrayTest {};

TEST_F(TimeUpWithoutTrayTest, ZeroStaysUntilTheReminderHasGoneThenTheSetupWindowReturns) {
  sim_.SetTrayAvailable(false);
  StartProgram();
  StartCountdown("1");
  sim_.AdvanceBy(60'000);
  EXPECT_EQ(Reminders(), 1);
  EXPECT_EQ(Digits(), "00:00");
  EXPECT_TRUE(program_->Timers().Countdown().digits.Visible());
  EXPECT_FALSE(program_->Setup().Visible());

  // The reminder rests for 8 s after rising, then slides away; the digits wait for it.
  sim_.AdvanceBy(8'000);
  ASSERT_NE(program_->Reminder().PopupIfLoaded(), nullptr);
  EXPECT_TRUE(program_->Timers().Countdown().digits.Visible());
  for (int second = 0; second < 30 && program_->Reminder().PopupIfLoaded() != nullptr; ++second) {
    sim_.AdvanceBy(1000);
  }
  ASSERT_EQ(program_->Reminder().PopupIfLoaded(), nullptr);
  sim_.AdvanceBy(1000);
  forms::CollectUnloadedForms();
  EXPECT_EQ(program_->Timers().CountdownIfLoaded(), nullptr);
  EXPECT_TRUE(program_->Setup().Visible());
  EXPECT_TRUE(sim_.MessageBoxes().empty());
}

TEST_F(TimeUpWithoutTrayTest, WithATrayTheDigitsHideAndTheSetupWindowStaysAway) {
  StartProgram();
  StartCountdown("1");
  sim_.AdvanceBy(60'000 + 60'000);
  EXPECT_FALSE(program_->Timers().Countdown().digits.Visible());
  EXPECT_FALSE(program_->Setup().Visible());
}

}  // namespace
