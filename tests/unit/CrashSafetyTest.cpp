#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramFixture.h"
#include "settings/ProgramSettings.h"
#include "setup/SetupWindow.h"
#include "timer/CountdownWindow.h"

namespace {

class CrashSafetyTest : public ProgramTest {};

// A settings file that cannot be replaced (here a folder with something in it stands in its
// place, which stops root too) does not stop a countdown: the length is simply not remembered,
// a warning says so once, and nothing in the way is touched.
TEST_F(CrashSafetyTest, CountdownStartsWhenTheSettingsCannotBeWritten) {
  std::filesystem::create_directory(SettingsPath());
  std::ofstream(SettingsPath() / "inside") << "keep";
  StartProgram();
  EXPECT_EQ(program_->Setup().lengthEntry.Text(), "10");

  program_->Setup().lengthEntry.SetText("25");
  sim_.Click(program_->Setup().countdownButton);
  ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
  EXPECT_EQ(sim_.MessageBoxes()[0].kind, forms::MessageBoxKind::Warning);
  EXPECT_TRUE(program_->Timers().Countdown().Visible());
  EXPECT_EQ(program_->Timers().Countdown().digits.Caption(), "25:00");
  EXPECT_EQ(sim_.EventLog().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
  EXPECT_EQ(std::filesystem::directory_iterator(folder_)->path().filename(), "SysSet.ini");
  std::ifstream inside(SettingsPath() / "inside");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(inside), {}), "keep");
}

}  // namespace
