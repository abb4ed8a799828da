// The phone links in the program on the headless backend: the state document the pages show, the
// control page's commands as the desktop carries them out, and the tokens kept in SysSet.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TrayFixture.h"
#include "remote/Server.h"
#include "remote/Tokens.h"
#include "settings/Options.h"
#include "tray/OptionsWindow.h"
#include "tray/QrPicture.h"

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

namespace {

// A port free a moment ago.
int FreePort() {
  remote::Server probe([](remote::Command, std::string, std::function<void(remote::Response)>) {});
  EXPECT_EQ(probe.Start(0), "");
  return probe.Port();
}

// The image shows `link` as a QR code, with modules of 3 pixels or more.
void ExpectCodeOf(const forms::Image& image, const std::string& link) {
  SCOPED_TRACE(link);
  ASSERT_TRUE(image.Visible());
  ASSERT_NE(image.Picture(), nullptr);
  const forms::Bitmap& picture = *image.Picture();
  EXPECT_EQ(picture, tray::QrPicture(link, picture.Width()));
  EXPECT_NE(picture, tray::QrPicture(link + "x", picture.Width()));
  EXPECT_GE(picture.Width(), 3 * (21 + 2 * tray::kQuietZoneModules));
  // The control is the picture's size, in twips.
  EXPECT_EQ(image.Width(), picture.Width() * 15);
  EXPECT_EQ(image.Height(), picture.Height() * 15);
}

// The control's bottom and right edges, in twips.
int Bottom(const forms::Control& control) {
  return control.Top() + control.Height();
}
int Right(const forms::Control& control) {
  return control.Left() + control.Width();
}

TEST_F(RemoteLinksTest, TheOptionsDialogShowsTheLinksAndMakesNewOnes) {
  const int port = FreePort();
  WriteSettings("[配置]\n远程=1\n远程端口=" + std::to_string(port) + "\n");
  StartProgram();
  ASSERT_TRUE(Links().Running());
  EXPECT_EQ(Links().Port(), port);
  Choose("optionsItem");
  tray::OptionsWindow& dialog = program_->Tray().Options();
  EXPECT_TRUE(dialog.remoteBox.Checked());
  EXPECT_EQ(dialog.remotePortEntry.Text(), std::to_string(port));
  const std::string before = dialog.linksText.Text();
  remote::LinkTokens tokens;
  forms::Dispatch([&] { tokens = Links().StoredTokens(); });
  const std::string site = ":" + std::to_string(port);
  EXPECT_NE(before.find(site + "/v/" + tokens.view + "\r\n"), std::string::npos) << before;
  EXPECT_NE(before.find(site + "/c/" + tokens.control), std::string::npos) << before;
  // The same two links as QR codes.
  const std::string address = "http://" + remote::OutwardAddress() + site;
  EXPECT_NE(before.find(address + "/v/" + tokens.view), std::string::npos) << before;
  ExpectCodeOf(dialog.viewCode, address + "/v/" + tokens.view);
  ExpectCodeOf(dialog.controlCode, address + "/c/" + tokens.control);
  EXPECT_TRUE(dialog.viewCodeCaption.Visible());
  EXPECT_TRUE(dialog.controlCodeCaption.Visible());
  // Laid out in a column at the right of the rows, the view link's code above the control link's,
  // each with its caption under it; the buttons below all of it, 确定 and 取消 at the right edge.
  for (const auto& [code, caption] : {std::pair{&dialog.viewCode, &dialog.viewCodeCaption},
                                      std::pair{&dialog.controlCode, &dialog.controlCodeCaption}}) {
    EXPECT_GE(code->Left(), Right(dialog.linksText) + 120);
    EXPECT_GE(caption->Left(), Right(dialog.linksText) + 120);
    EXPECT_GE(caption->Top(), Bottom(*code));
    EXPECT_GE(dialog.okButton.Top(), Bottom(*caption));
    EXPECT_LE(Right(*caption), dialog.Width() - 120);
    EXPECT_LE(Right(*code), dialog.Width() - 120);
    // The caption is centred under its code.
    EXPECT_NEAR(caption->Left() + caption->Width() / 2, code->Left() + code->Width() / 2, 15);
  }
  EXPECT_GE(dialog.controlCode.Top(), Bottom(dialog.viewCodeCaption));
  EXPECT_LE(Bottom(dialog.okButton), dialog.Height());
  EXPECT_EQ(Right(dialog.cancelButton), dialog.Width() - 240);
  // Low enough for a screen of 720 pixels with its taskbar and the dialog's frame.
  EXPECT_LE(dialog.Height(), 600 * 15);
  // New links: both tokens change, in the file, in the box and in the codes.
  sim_.Click(dialog.renewButton);
  remote::LinkTokens renewed;
  forms::Dispatch([&] { renewed = Links().StoredTokens(); });
  EXPECT_NE(renewed.view, tokens.view);
  EXPECT_NE(renewed.control, tokens.control);
  EXPECT_NE(dialog.linksText.Text().find(renewed.control), std::string::npos);
  ExpectCodeOf(dialog.viewCode, address + "/v/" + renewed.view);
  ExpectCodeOf(dialog.controlCode, address + "/c/" + renewed.control);
}

TEST_F(RemoteLinksTest, TheOptionsDialogStoresTheSwitchAndThePort) {
  StartProgram();
  EXPECT_FALSE(Links().Running());
  Choose("optionsItem");
  tray::OptionsWindow& dialog = program_->Tray().Options();
  EXPECT_FALSE(dialog.remoteBox.Checked());
  EXPECT_EQ(dialog.remotePortEntry.Text(), "8765");
  EXPECT_EQ(dialog.linksText.Text(), app::kLinksOff);
  // No codes, no captions, and no room kept for them: the language row follows the text box, and
  // the dialog ends at the rows' right edge.
  for (const forms::Image* code : {&dialog.viewCode, &dialog.controlCode}) {
    EXPECT_FALSE(code->Visible());
    EXPECT_EQ(code->Picture(), nullptr);
  }
  EXPECT_FALSE(dialog.viewCodeCaption.Visible());
  EXPECT_FALSE(dialog.controlCodeCaption.Visible());
  EXPECT_LE(dialog.languageList.Top() - Bottom(dialog.linksText), 120);
  EXPECT_EQ(Right(dialog.cancelButton), Right(dialog.linksText));
  // A port out of range is refused as every number field refuses.
  dialog.remotePortEntry.SetText("70000");
  sim_.ClearMessageBoxes();
  sim_.Click(dialog.okButton);
  ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
  EXPECT_NE(sim_.MessageBoxes()[0].text.find("远程端口"), std::string::npos);
  dialog.remotePortEntry.SetText("9000");
  dialog.remoteBox.SetChecked(true);
  sim_.Click(dialog.okButton);
  EXPECT_NE(SettingsBytes().find(settings::Utf8ToGbk("远程=1").value()), std::string::npos);
  EXPECT_NE(SettingsBytes().find(settings::Utf8ToGbk("远程端口=9000").value()), std::string::npos);
  // Taken at the next start: nothing listens yet.
  EXPECT_FALSE(Links().Running());
}

}  // namespace
