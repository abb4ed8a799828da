#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramFixture.h"
#include "app/frmMain.h"
#include "timer/frmTime.h"

namespace {

using app::frmMain;

class CrashSafetyTest : public ProgramTest {};

// A settings file that cannot be replaced (here a folder with something in it stands in its
// place, which stops root too) does not stop a countdown: the length is simply not remembered,
// without a message, and nothing in the way is touched.
TEST_F(CrashSafetyTest, CountdownStartsSilentlyWhenTheSettingsCannotBeWritten) {
  std::filesystem::create_directory(SettingsPath());
  std::ofstream(SettingsPath() / "inside") << "keep";
  StartProgram();
  EXPECT_EQ(frmMain().txtSetTime.Text(), "10");

  frmMain().txtSetTime.SetText("25");
  sim_.Click(frmMain().cmdOK);
  EXPECT_TRUE(sim_.MessageBoxes().empty());
  EXPECT_TRUE(timer::frmTime().Visible());
  EXPECT_EQ(timer::frmTime().lblTime.Caption(), "25:00");
  EXPECT_EQ(sim_.EventLog().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
  EXPECT_EQ(std::filesystem::directory_iterator(folder_)->path().filename(), "SysSet.ini");
  std::ifstream inside(SettingsPath() / "inside");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(inside), {}), "keep");
}

}  // namespace
