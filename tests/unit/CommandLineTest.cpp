// Starting from a launcher or a script: what the arguments ask for, and the start that follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/CommandLine.h"
#include "app/Program.h"
#include "settings/Gbk.h"
#include "setup/SetupWindow.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "timer/Timers.h"

namespace {

using app::StartAction;

TEST(ParseArgumentsTest, KnowsItsOwnAndRefusesTheRest) {
  const struct {
    std::vector<std::string> arguments;
    StartAction action;
    std::string length;
  } cases[] = {
      {{}, StartAction::ShowSetup, ""},
      {{"20"}, StartAction::Countdown, "20"},
      {{"0"}, StartAction::Countdown, "0"},
      {{"32767"}, StartAction::Countdown, "32767"},
      {{"2.5"}, StartAction::Countdown, "2.5"},  // as the setup window takes it
      {{"--count-up"}, StartAction::CountUp, ""},
      {{"--help"}, StartAction::PrintUsage, ""},
      {{"--version"}, StartAction::PrintVersion, ""},
      {{"32768"}, StartAction::Refuse, ""},
      {{"abc"}, StartAction::Refuse, ""},
      {{"5:30"}, StartAction::Countdown, "5:30"},
      {{"@14:30"}, StartAction::Countdown, "@14:30"},
      {{"1h30m"}, StartAction::Countdown, "1h30m"},
      {{"0:00"}, StartAction::Refuse, ""},
      {{"+1"}, StartAction::Adjust, ""},  // a signed length changes the running timer
      {{"-5"}, StartAction::Adjust, ""},
      {{"-x"}, StartAction::Refuse, ""},
      {{"+@14:30"}, StartAction::Refuse, ""},
      {{"--countdown"}, StartAction::Refuse, ""},
      {{""}, StartAction::Refuse, ""},
      {{"20", "--count-up"}, StartAction::Refuse, ""},
  };
  for (const auto& c : cases) {
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
    SCOPED_TRACE(shown);
    const app::StartRequest request = app::ParseArguments(c.arguments);
    EXPECT_EQ(request.action, c.action);
    EXPECT_EQ(request.length, c.length);
    // A refusal says what is wrong, on one line.
    EXPECT_EQ(request.problem.empty(), c.action != StartAction::Refuse);
    EXPECT_EQ(request.problem.find('\n'), std::string::npos);
  }
  EXPECT_NE(app::ParseArguments({"abc"}).problem.find("abc"), std::string::npos);
}

TEST(ParseArgumentsTest, StartsThatPrintEndWithTheirStatusAndTheRestRun) {
  using Stream = app::StartReply::Stream;
  const struct {
    std::vector<std::string> arguments;
    bool runs;
    Stream stream;
    int status;
    std::string text;
  } cases[] = {
      {{}, true, Stream::Output, 0, ""},
      {{"20"}, true, Stream::Output, 0, ""},
      {{"+1"}, true, Stream::Output, 0, ""},
      {{"--count-up"}, true, Stream::Output, 0, ""},
      {{"--help"}, false, Stream::Output, 0, std::string(app::UsageText())},
      {{"--version"}, false, Stream::Output, 0, std::string(app::VersionText())},
      {{"abc"},
       false,
       Stream::Error,
       app::kBadArgumentsStatus,
       "speaker-timer: " + app::ParseArguments({"abc"}).problem + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    const auto reply = app::ReplyWithoutRunning(app::ParseArguments(c.arguments));
    ASSERT_EQ(!reply.has_value(), c.runs);
    if (!reply) continue;
    EXPECT_EQ(reply->stream, c.stream);
    EXPECT_EQ(reply->exitStatus, c.status);
    EXPECT_EQ(reply->text, c.text);
  }
}

class CommandLineStartTest : public ProgramTest {
 protected:
  void Start(const std::vector<std::string>& arguments) {
    const app::StartRequest request = app::ParseArguments(arguments);
    forms::Dispatch([&] { program_->Main(request); });
  }
};

TEST_F(CommandLineStartTest, MinutesStartTheCountdownAtOnceAndStoreTheLength) {
  Start({"20"});
  ASSERT_NE(program_->Timers().CountdownIfLoaded(), nullptr);
  EXPECT_TRUE(program_->Timers().Countdown().Visible());
  EXPECT_EQ(program_->Timers().Countdown().digits.Caption(), "20:00");
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::Countdown);
  EXPECT_FALSE(program_->Setup().Visible());
  EXPECT_NE(SettingsBytes().find(settings::Utf8ToGbk("默认时间=20").value()), std::string::npos);
  sim_.AdvanceBy(1000);
  EXPECT_EQ(program_->Timers().Countdown().digits.Caption(), "19:59");
}

TEST_F(CommandLineStartTest, CountUpStartsTheStopwatchAndStoresNothing) {
  Start({"--count-up"});
  ASSERT_NE(program_->Timers().CountUpIfLoaded(), nullptr);
  EXPECT_TRUE(program_->Timers().CountUp().Visible());
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::CountUp);
  EXPECT_FALSE(program_->Setup().Visible());
  EXPECT_EQ(SettingsBytes(), "");
}

}  // namespace
