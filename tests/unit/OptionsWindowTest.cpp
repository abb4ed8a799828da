// The options dialog from the tray menu: what it shows, what 确定 stores and applies, and what
// 取消 and refused numbers leave alone.
#include <gtest/gtest.h>

#include <string>

#include "TrayFixture.h"
#include "settings/Gbk.h"
#include "settings/Options.h"
#include "tray/OptionsWindow.h"

namespace {

class OptionsWindowTest : public TrayTest {
 protected:
  void OpenDialog() {
    Choose("optionsItem");
    ASSERT_NE(program_->Tray().OptionsIfLoaded(), nullptr);
    ASSERT_TRUE(program_->Tray().Options().Visible());
  }
  bool Stored(const std::string& line) const {
    return SettingsBytes().find(settings::Utf8ToGbk(line).value()) != std::string::npos;
  }
};

TEST_F(OptionsWindowTest, ShowsTheStoredOptions) {
  WriteSettings("[配置]\n警告分钟=2\n字号=84\n描边=1\n提示音=1\n");
  StartProgram();
  OpenDialog();
  tray::OptionsWindow& dialog = program_->Tray().Options();
  EXPECT_FALSE(dialog.overtimeBox.Checked());
  EXPECT_EQ(dialog.earlyWarningEntry.Text(), "0");
  EXPECT_EQ(dialog.warningEntry.Text(), "2");
  EXPECT_EQ(dialog.digitSizeEntry.Text(), "84");
  EXPECT_TRUE(dialog.outlineBox.Checked());
  EXPECT_EQ(dialog.screenList.ListIndex(), 0);
  EXPECT_FALSE(dialog.shortcutsBox.Checked());
  EXPECT_TRUE(dialog.chimeBox.Checked());
}

TEST_F(OptionsWindowTest, OkStoresWhatChangedAndAppliesItToTheRunningTimer) {
  WriteSettings("[配置]\n默认时间=5\n");
  StartProgram();
  StartCountdown("5");
  timer::CountdownWindow& form = program_->Timers().Countdown();
  const int right = form.Left() + form.Width();
  const int width = form.Width();

  OpenDialog();
  program_->Tray().Options().digitSizeEntry.SetText("84");
  program_->Tray().Options().outlineBox.SetChecked(true);
  program_->Tray().Options().earlyWarningEntry.SetText("10");
  program_->Tray().Options().okButton.Click();

  EXPECT_EQ(program_->Tray().OptionsIfLoaded(), nullptr);
  EXPECT_TRUE(Stored("字号=84"));
  EXPECT_TRUE(Stored("描边=1"));
  EXPECT_TRUE(Stored("预警分钟=10"));
  EXPECT_FALSE(Stored("超时计时"));
  EXPECT_FALSE(Stored("提示音"));
  // At once, on the digits already counting: bigger, outlined, orange, still at the top right.
  EXPECT_EQ(form.digits.GetFont().size, 84);
  EXPECT_GT(form.Width(), width);
  EXPECT_EQ(form.Left() + form.Width(), right);
  EXPECT_TRUE(form.digits.Outline().has_value());
  EXPECT_EQ(form.digits.ForeColor(), timer::kEarlyWarningColor);
}

TEST_F(OptionsWindowTest, CancelChangesNothing) {
  WriteSettings("[配置]\n字号=60\n");
  StartProgram();
  StartCountdown("5");
  const std::string before = SettingsBytes();
  OpenDialog();
  program_->Tray().Options().digitSizeEntry.SetText("100");
  program_->Tray().Options().overtimeBox.SetChecked(true);
  program_->Tray().Options().cancelButton.Click();
  EXPECT_EQ(program_->Tray().OptionsIfLoaded(), nullptr);
  EXPECT_EQ(SettingsBytes(), before);
  EXPECT_EQ(program_->Timers().Countdown().digits.GetFont().size, 60);
}

TEST_F(OptionsWindowTest, EnterIsOkAndEscIsCancelWhereverTheFocusIs) {
  WriteSettings("[配置]\n字号=60\n");
  StartProgram();
  // Esc from the first field, where the keyboard starts: nothing changes.
  OpenDialog();
  EXPECT_EQ(program_->Tray().Options().FocusControl(), &program_->Tray().Options().overtimeBox);
  program_->Tray().Options().digitSizeEntry.SetText("100");
  sim_.PressKey(program_->Tray().Options(), forms::Key::Escape);
  EXPECT_EQ(program_->Tray().OptionsIfLoaded(), nullptr);
  EXPECT_FALSE(Stored("字号=100"));

  // Enter on a check box, in a number field and on the list: stored as 确定 does.
  const struct {
    const char* focus;
    const char* size;
  } cases[] = {{"chimeBox", "90"}, {"digitSizeEntry", "91"}, {"screenList", "92"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    OpenDialog();
    tray::OptionsWindow& dialog = program_->Tray().Options();
    dialog.digitSizeEntry.SetText(c.size);
    for (forms::Control* control : dialog.Controls()) {
      if (control->Name() == c.focus) dialog.SetFocusControl(control);
    }
    ASSERT_EQ(dialog.FocusControl()->Name(), c.focus);
    sim_.PressKey(dialog, forms::Key::Enter);
    EXPECT_EQ(program_->Tray().OptionsIfLoaded(), nullptr);
    EXPECT_TRUE(Stored(std::string("字号=") + c.size));
  }

  // Enter or Space on 取消 is 取消, not 确定.
  OpenDialog();
  program_->Tray().Options().digitSizeEntry.SetText("120");
  program_->Tray().Options().SetFocusControl(&program_->Tray().Options().cancelButton);
  sim_.PressKey(program_->Tray().Options(), forms::Key::Enter);
  EXPECT_EQ(program_->Tray().OptionsIfLoaded(), nullptr);
  EXPECT_FALSE(Stored("字号=120"));
}

TEST_F(OptionsWindowTest, RefusesANumberOutOfRangeAndStoresNothing) {
  const struct {
    const char* field;
    const char* text;
  } cases[] = {{"digitSize", "11"}, {"digitSize", "401"}, {"digitSize", "大"},
               {"warning", "-1"},   {"earlyWarning", ""}, {"earlyWarning", "32768"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.text);
    TearDown();
    SetUp();
    StartProgram();
    OpenDialog();
    tray::OptionsWindow& dialog = program_->Tray().Options();
    dialog.chimeBox.SetChecked(true);
    forms::TextBox& entry = std::string(c.field) == "digitSize" ? dialog.digitSizeEntry
                            : std::string(c.field) == "warning" ? dialog.warningEntry
                                                                : dialog.earlyWarningEntry;
    entry.SetText(c.text);
    dialog.okButton.Click();
    ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
    EXPECT_NE(sim_.MessageBoxes()[0].text.find("之间的整数"), std::string::npos);
    // The dialog stays open for a correction, and nothing is stored.
    EXPECT_NE(program_->Tray().OptionsIfLoaded(), nullptr);
    EXPECT_EQ(SettingsBytes(), "");
  }
}

}  // namespace
