// The phone links in the program on the headless backend: the state document the pages show, the
// control page's commands as the desktop carries them out, and the tokens kept in SysSet.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TrayFixture.h"
#include "remote/Tokens.h"
#include "settings/Options.h"

namespace {

using remote::Command;

class RemoteLinksTest : public TrayTest {
 protected:
  app::RemoteLinks& Links() { return program_->Remote(); }
  std::string State() { return Links().StateDocument(); }
  remote::Response Do(Command command, const std::string& argument = "") {
    remote::Response response;
    forms::Dispatch([&] { response = Links().Carry(command, argument); });
    return response;
  }
  // The value of `key` in the state document, as written there.
  std::string Field(const std::string& key) {
    const std::string state = State();
    const std::size_t at = state.find("\"" + key + "\":");
    if (at == std::string::npos) return "(missing)";
    const std::size_t from = at + key.size() + 3;
    const std::size_t end =
        state[from] == '"' ? state.find('"', from + 1) + 1 : state.find_first_of(",}", from);
    return state.substr(from, end - from);
  }
};

TEST_F(RemoteLinksTest, WithoutATimerTheStateSaysNone) {
  StartProgram();
  EXPECT_EQ(State(),
            R"({"mode":"none","text":"","remaining":0,"elapsed":0,"overtimeSeconds":0,)"
            R"("paused":false,"hidden":false,"overtime":false,"end":null,"level":"normal",)"
            R"("colour":"#FFFFFF","message":""})");
  // What needs a timer says so, and changes nothing.
  for (const Command command :
       {Command::Pause, Command::Resume, Command::Add, Command::Hide, Command::Show}) {
    EXPECT_EQ(Do(command).status, 409) << remote::CommandName(command);
  }
  EXPECT_EQ(Field("mode"), "\"none\"");
}

TEST_F(RemoteLinksTest, TheControlPageSteersTheDesktopsTimer) {
  StartProgram();
  const remote::Response started = Do(Command::Start, "5:30");
  EXPECT_EQ(started.status, 200);
  EXPECT_EQ(started.body, State());
  EXPECT_EQ(Digits(), "05:30");
  EXPECT_EQ(Field("mode"), "\"countdown\"");
  EXPECT_EQ(Field("remaining"), "330");
  // The end the tray's tooltip shows.
  const std::string tip = sim_.TrayIcon()->tip;
  EXPECT_NE(tip.find("结束于 " + Field("end").substr(1, 5)), std::string::npos) << tip;
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Field("text"), "\"05:29\"");

  EXPECT_EQ(Do(Command::Pause).status, 200);
  EXPECT_EQ(Field("paused"), "true");
  EXPECT_EQ(PauseCaption(), tray::kContinueCaption);
  sim_.AdvanceBy(3000);
  EXPECT_EQ(Digits(), "05:29");
  Do(Command::Resume);
  EXPECT_EQ(Field("paused"), "false");

  Do(Command::Add, "1");
  EXPECT_EQ(Digits(), "06:29");
  Do(Command::Add, "-2");
  EXPECT_EQ(Digits(), "04:29");
  EXPECT_EQ(Do(Command::Add, "0").status, 400);
  EXPECT_EQ(Do(Command::Add, "1.5").status, 400);

  Do(Command::Hide);
  EXPECT_EQ(Field("hidden"), "true");
  EXPECT_FALSE(InUse()->digits.Visible());
  EXPECT_EQ(HideCaption(), tray::kShowCaption);
  Do(Command::Show);
  EXPECT_TRUE(InUse()->digits.Visible());

  // A stop from the phone asks nothing on the desktop: the phone asked its own question.
  sim_.ClearMessageBoxes();
  EXPECT_EQ(Do(Command::Stop).status, 200);
  EXPECT_TRUE(sim_.MessageBoxes().empty());
  EXPECT_EQ(Field("mode"), "\"none\"");
  EXPECT_TRUE(program_->Setup().Visible());

  // A new start replaces a timer that runs, again without a question.
  Do(Command::CountUp);
  EXPECT_EQ(Field("mode"), "\"count-up\"");
  Do(Command::Start, "");
  EXPECT_EQ(Field("mode"), "\"countdown\"");
  EXPECT_EQ(Digits(), "05:30");  // the length stored last
  EXPECT_TRUE(sim_.MessageBoxes().empty());
}

TEST_F(RemoteLinksTest, ABadLengthIsAnsweredNotAskedOnTheDesktop) {
  StartProgram();
  sim_.ClearMessageBoxes();
  const remote::Response answer = Do(Command::Start, "abc");
  EXPECT_EQ(answer.status, 400);
  EXPECT_NE(answer.body.find(setup::kBadLengthMessage), std::string::npos);
  EXPECT_TRUE(sim_.MessageBoxes().empty());
  EXPECT_EQ(Field("mode"), "\"none\"");
}

TEST_F(RemoteLinksTest, TheStateHasTheDesktopsColoursAndTheReminder) {
  WriteSettings("[配置]\n预警分钟=2\n警告分钟=1\n超时计时=1\n");
  StartProgram();
  Do(Command::Start, "2:01");
  EXPECT_EQ(Field("level"), "\"normal\"");
  sim_.AdvanceBy(1000);
  EXPECT_EQ(Field("level"), "\"warning\"");
  EXPECT_EQ(Field("colour"), "\"#FFA500\"");
  sim_.AdvanceBy(60'000);
  EXPECT_EQ(Field("level"), "\"alarm\"");
  EXPECT_EQ(Field("colour"), "\"#FF0000\"");
  sim_.AdvanceBy(62'000);
  EXPECT_EQ(Field("overtime"), "true");
  EXPECT_EQ(Field("level"), "\"overtime\"");
  EXPECT_EQ(Field("text").substr(0, 2), "\"-");
  EXPECT_EQ(Field("message"), "\"" + std::string(timer::kTimeUpMessage) + "\"");
}

TEST_F(RemoteLinksTest, TokensAreKeptWhenUsableAndMadeWhenNot) {
  WriteSettings("[配置]\n远程查看令牌=short\n远程控制令牌=kept-control-token-0123456789\n");
  StartProgram();
  remote::LinkTokens tokens;
  forms::Dispatch([&] { tokens = Links().StoredTokens(); });
  EXPECT_TRUE(remote::IsUsableToken(tokens.view));
  EXPECT_EQ(tokens.view.size(), 22u);
  EXPECT_EQ(tokens.control, "kept-control-token-0123456789");
  // Stored, so that the next start gives the same links.
  remote::LinkTokens again;
  forms::Dispatch([&] { again = Links().StoredTokens(); });
  EXPECT_EQ(again.view, tokens.view);
#ifndef _WIN32
  // The file holds secrets: only its user reads it.
  const auto permissions = std::filesystem::status(SettingsPath()).permissions();
  EXPECT_EQ(permissions & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
}

}  // namespace
