// Where the program keeps SysSet.ini and finds its pages, installed or portable, and what it does
// when the place is unusable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "forms/Shell.h"
#include "platform/sim/Utf8Path.h"
#include "settings/ProgramSettings.h"
#include "setup/SetupWindow.h"
#include "timer/CountdownWindow.h"
#include "tray/AboutWindow.h"

namespace {

namespace fs = std::filesystem;

// The program as installed: the executable in <root>/usr/bin, its pages in <root>/usr/share,
// and the user's settings folder under a home of its own.
class SettingsLocationTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    programFolder_ = folder_ / "usr" / "bin";
    dataFolder_ = folder_ / "usr" / "share" / "speaker-timer";
    userFolder_ = folder_ / "home" / ".config" / "speaker-timer";
    fs::create_directories(programFolder_);
    fs::create_directories(dataFolder_);
    sim_.SetAppFolder(programFolder_);
    sim_.SetInstalled({}, {});
  }

  void Install() { sim_.SetInstalled(dataFolder_, userFolder_); }

  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Gbk(const std::string& text) { return settings::Utf8ToGbk(text).value(); }

  void StartCountdown(const std::string& minutes) {
    program_->Setup().lengthEntry.SetText(minutes);
    sim_.Click(program_->Setup().countdownButton);
  }

  long LogLinesContaining(const std::string& part) const {
    return std::count_if(sim_.EventLog().begin(), sim_.EventLog().end(),
                         [&](const std::string& line) { return line.find(part) != line.npos; });
  }

  fs::path programFolder_;
  fs::path dataFolder_;
  fs::path userFolder_;
};

TEST_F(SettingsLocationTest, InstalledCopyKeepsTheSettingsInTheUsersFolder) {
  Install();
  StartProgram();
  EXPECT_EQ(settings::SettingsFolder(), sim::Utf8Path(userFolder_));
  // Reading creates nothing; the first write makes the folder, for the user alone.
  EXPECT_FALSE(fs::exists(userFolder_));
  StartCountdown("3");
  EXPECT_EQ(Bytes(userFolder_ / "SysSet.ini"), Gbk("[配置]\r\n默认时间=3\r\n"));
#ifndef _WIN32  // Windows folders have no permission bits of this kind
  EXPECT_EQ(fs::status(userFolder_).permissions(), fs::perms::owner_all);
#endif
  EXPECT_TRUE(fs::is_empty(programFolder_));
  EXPECT_TRUE(sim_.EventLog().empty());

  // The next run reads it back from there.
  TearDown();
  SetUp();
  Install();
  fs::create_directories(userFolder_);
  std::ofstream(userFolder_ / "SysSet.ini", std::ios::binary) << Gbk("[配置]\r\n默认时间=7\r\n");
  StartProgram();
  EXPECT_EQ(program_->Setup().lengthEntry.Text(), "7");
}

// A SysSet.ini beside the executable makes any copy portable, installed or not; without one and
// not installed (a build folder), the file is made beside the executable.
TEST_F(SettingsLocationTest, AFileBesideTheProgramKeepsTheCopyPortable) {
  struct Case {
    const char* name;
    bool installed;
    bool fileBeside;
  };
  const Case cases[] = {
      {"installed, with a file beside it", true, true},
      {"not installed, with a file beside it", false, true},
      {"not installed, no file yet", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.installed) Install();
    const fs::path beside = programFolder_ / "SysSet.ini";
    if (c.fileBeside) {
      std::ofstream(beside, std::ios::binary) << Gbk("; 我的设置\r\n[配置]\r\n默认时间=25\r\n");
    }
    StartProgram();
    EXPECT_EQ(settings::SettingsFolder(), sim::Utf8Path(programFolder_));
    EXPECT_EQ(program_->Setup().lengthEntry.Text(), c.fileBeside ? "25" : "10");
    StartCountdown("3");
    EXPECT_EQ(Bytes(beside), Gbk(c.fileBeside ? "; 我的设置\r\n[配置]\r\n默认时间=3\r\n"
                                              : "[配置]\r\n默认时间=3\r\n"));
    EXPECT_FALSE(fs::exists(userFolder_));
  }
}

// Windows' installed layout: the installer puts the exe, its pages and its marker file into one
// folder of the user's programs, and the marker alone tells that copy from one unpacked from the
// zip (same files, no marker). Marked, the settings go to the user's folder unless a SysSet.ini
// lies beside the exe, as for the installed Linux copy; unmarked, beside the exe although the
// system names a user's folder.
TEST_F(SettingsLocationTest, TheInstallersMarkerMakesACopyInstalled) {
  enum class Marker { None, File, Folder };
  struct Case {
    const char* name;
    Marker marker;
    bool fileBeside;
    bool installed;
  };
  const Case cases[] = {
      {"marked by the installer", Marker::File, false, true},
      {"marked, with a SysSet.ini beside the exe", Marker::File, true, true},
      {"unpacked from the zip", Marker::None, false, false},
      {"a folder under the marker's name", Marker::Folder, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const fs::path marker = programFolder_ / std::string(settings::kInstalledMarker);
    if (c.marker == Marker::File) std::ofstream(marker) << "installed\r\n";
    if (c.marker == Marker::Folder) fs::create_directory(marker);
    const fs::path beside = programFolder_ / "SysSet.ini";
    if (c.fileBeside) std::ofstream(beside, std::ios::binary) << Gbk("[配置]\r\n默认时间=25\r\n");
    // What the Windows backend answers (Win32Platform::InstalledDataFolder).
    const std::string dataFolder =
        settings::MarkedInstallationFolder(sim::Utf8Path(programFolder_));
    EXPECT_EQ(dataFolder, c.installed ? sim::Utf8Path(programFolder_) : "");
    sim_.SetInstalled(dataFolder.empty() ? fs::path() : programFolder_, userFolder_);
    StartProgram();
    StartCountdown("3");
    const bool inUserFolder = c.installed && !c.fileBeside;
    EXPECT_EQ(settings::SettingsFolder(),
              sim::Utf8Path(inUserFolder ? userFolder_ : programFolder_));
    EXPECT_EQ(Bytes((inUserFolder ? userFolder_ : programFolder_) / "SysSet.ini"),
              Gbk("[配置]\r\n默认时间=3\r\n"));
    EXPECT_EQ(fs::exists(userFolder_), inUserFolder);
    EXPECT_EQ(fs::exists(beside), !inUserFolder);
  }
}

#ifndef _WIN32  // the C++ library of the Windows build cannot make symbolic links
// A link beside the executable counts as a file there, also before the file it names exists.
TEST_F(SettingsLocationTest, ALinkBesideTheProgramIsWrittenThrough) {
  Install();
  const fs::path dotfiles = folder_ / "dotfiles";
  fs::create_directories(dotfiles);
  fs::create_symlink(dotfiles / "SysSet.ini", programFolder_ / "SysSet.ini");
  StartProgram();
  StartCountdown("3");
  EXPECT_TRUE(fs::is_symlink(programFolder_ / "SysSet.ini"));
  EXPECT_EQ(Bytes(dotfiles / "SysSet.ini"), Gbk("[配置]\r\n默认时间=3\r\n"));
  EXPECT_FALSE(fs::exists(userFolder_));
}
#endif

// A settings folder that cannot be made (a file stands where its parent should be, which stops
// root too): the countdown runs all the same, and the problem is said once however often the
// program writes.
TEST_F(SettingsLocationTest, UnwritableSettingsFolderIsSaidOnceAndTheTimerRuns) {
  Install();
  fs::create_directories(userFolder_.parent_path().parent_path());
  std::ofstream(userFolder_.parent_path()) << "not a folder";
  StartProgram();
  StartCountdown("3");
  ASSERT_NE(program_->Timers().CountdownIfLoaded(), nullptr);
  EXPECT_EQ(program_->Timers().Countdown().digits.Caption(), "03:00");
  sim_.AdvanceBy(2000);
  EXPECT_EQ(program_->Timers().Countdown().digits.Caption(), "02:58");
  // The speaker is told in a box that names the file and the reason.
  ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
  const auto& box = sim_.MessageBoxes()[0];
  EXPECT_EQ(box.kind, forms::MessageBoxKind::Warning);
  EXPECT_EQ(box.title, "错误提示");
  EXPECT_NE(box.text.find((userFolder_ / "SysSet.ini").string()), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("原因:"), std::string::npos) << box.text;
#ifndef _WIN32
  EXPECT_NE(box.text.find("(" + std::string(std::strerror(ENOTDIR)) + ")"), std::string::npos)
      << box.text;
#endif
  ASSERT_EQ(sim_.EventLog().size(), 1u);
  EXPECT_NE(sim_.EventLog()[0].find("Cannot make the settings folder " + userFolder_.string()),
            std::string::npos);

  // More writes in the same run add nothing to the log and show no second box.
  settings::WriteIni(program_->Told(), settings::kSettingsSection, settings::kKeyDigitColor, "255",
                     settings::kSettingsFile);
  settings::WriteIni(program_->Told(), settings::kSettingsSection, settings::kKeyTalkLength, "4",
                     settings::kSettingsFile);
  EXPECT_EQ(sim_.EventLog().size(), 1u);
  EXPECT_EQ(sim_.MessageBoxes().size(), 1u);
  EXPECT_TRUE(fs::is_empty(programFolder_));

  // What was told belongs to the run: the next run tells it again.
  program_.emplace();
  settings::WriteIni(program_->Told(), settings::kSettingsSection, settings::kKeyTalkLength, "4",
                     settings::kSettingsFile);
  EXPECT_EQ(sim_.EventLog().size(), 2u);
  EXPECT_EQ(sim_.MessageBoxes().size(), 2u);
}

// SysSet.ini saved by an editor as UTF-8, with or without the mark: the program reads its values
// and writes into it in UTF-8, keeping the mark and the one section.
TEST_F(SettingsLocationTest, AUtf8SettingsFileIsReadAndWrittenAsUtf8) {
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(mark.empty() ? "without mark" : "with mark");
    TearDown();
    SetUp();
    const fs::path path = programFolder_ / "SysSet.ini";
    std::ofstream(path, std::ios::binary)
        << mark + "; 用记事本保存\r\n[配置]\r\n默认时间=7\r\n颜色=65280\r\n";
    StartProgram();
    EXPECT_EQ(program_->Setup().lengthEntry.Text(), "7");
    StartCountdown("3");
    EXPECT_EQ(program_->Timers().Countdown().digits.ForeColor(), 65280u);
    EXPECT_EQ(Bytes(path), mark + "; 用记事本保存\r\n[配置]\r\n默认时间=3\r\n颜色=65280\r\n");
    EXPECT_TRUE(sim_.MessageBoxes().empty());
    EXPECT_TRUE(sim_.EventLog().empty());
  }
}

#ifndef _WIN32  // FIFOs and links to devices are POSIX's
// A FIFO would keep a reader waiting for a writer for ever; a device may act on being opened.
// Neither is opened: the program starts at once with its defaults, keeps the thing as it was,
// and says so once.
TEST_F(SettingsLocationTest, ASettingsPathThatIsNoRegularFileIsLeftAlone) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& path);
  };
  const Case cases[] = {
      {"FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"link to a device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const fs::path path = programFolder_ / "SysSet.ini";
    c.make(path);
    // Should the FIFO be opened for reading after all, the test ends here instead of hanging.
    ::alarm(20);
    StartProgram();
    EXPECT_EQ(program_->Setup().lengthEntry.Text(), "10");
    StartCountdown("3");
    ::alarm(0);
    EXPECT_EQ(program_->Timers().Countdown().digits.Caption(), "03:00");
    EXPECT_EQ(LogLinesContaining("not a regular file"), 1);
    EXPECT_EQ(sim_.EventLog().size(), 1u);
    ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
    EXPECT_NE(sim_.MessageBoxes()[0].text.find(path.string()), std::string::npos);
    EXPECT_FALSE(fs::is_regular_file(path));
  }
}
#endif

TEST_F(SettingsLocationTest, PagesComeFromTheDataFolderThenBesideTheProgram) {
  Install();
  std::ofstream(dataFolder_ / "help.html") << "<p>installed</p>";
  std::ofstream(programFolder_ / "help.html") << "<p>beside</p>";
  std::ofstream(programFolder_ / "about.html") << "<p>beside</p>";
  StartProgram();
  program_->Tray().About().OnHomeLinkClicked();
  program_->Tray().About().OnSiteLinkClicked();
  EXPECT_EQ(sim_.OpenedUrls(), (std::vector<std::string>{
                                   forms::FileUrl(sim::Utf8Path(dataFolder_ / "help.html")),
                                   forms::FileUrl(sim::Utf8Path(programFolder_ / "about.html"))}));
  EXPECT_TRUE(sim_.EventLog().empty());
}

}  // namespace
