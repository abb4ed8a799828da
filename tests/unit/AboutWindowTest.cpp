#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TrayFixture.h"
#include "forms/Shell.h"
#include "platform/sim/Utf8Path.h"

namespace {

constexpr const char* kNotes =
    "【版本说明】\r\n[1.0.0说明] - 2008.12.24\r\n初始版本!\r\n【功能说明】\r\nTembrel软件!";

class AboutWindowTest : public TrayTest {
 protected:
  void Close() {
    forms::Dispatch([&] { About().CloseRequested(); });
  }
  static bool Inside(const forms::Control& inner, const forms::Control& outer) {
    return inner.Left() >= outer.Left() && inner.Top() >= outer.Top() &&
           inner.Left() + inner.Width() <= outer.Left() + outer.Width() &&
           inner.Top() + inner.Height() <= outer.Top() + outer.Height();
  }
};

TEST_F(AboutWindowTest, IsAFixedDialogWithTheNotesAndTwoLinks) {
  StartProgram();
  tray::AboutWindow& about = About();
  EXPECT_FALSE(about.Visible());
  EXPECT_EQ(about.Caption(), "关于本程序");
  EXPECT_EQ(about.GetBorderStyle(), forms::BorderStyle::FixedDialog);
  EXPECT_FALSE(about.ShowInTaskbar());
  EXPECT_EQ(about.Icon(), "tray_icon.png");
  // In front of the setup window, which floats on top of everything.
  EXPECT_TRUE(about.Topmost());
  EXPECT_EQ(about.Width(), 4245);
  EXPECT_EQ(about.Height(), 5100);
  EXPECT_EQ(about.Left(), 12000);
  EXPECT_EQ(about.Top(), 3705);

  for (const forms::Label* link : {&about.homeLink, &about.siteLink}) {
    EXPECT_EQ(link->ForeColor(), 255u);
    EXPECT_TRUE(link->GetFont().underline);
    EXPECT_FALSE(link->GetFont().bold);
    EXPECT_EQ(link->GetFont().size, 9);
  }
  // The pictures and the texts come when the window first shows; start-up does without them.
  EXPECT_EQ(about.Picture(), nullptr);
  EXPECT_EQ(about.warningLabel.Caption(), "");
  EXPECT_EQ(about.aboutText.Text(), "");
  forms::Dispatch([&] { about.Present(); });
  EXPECT_TRUE(about.Visible());
  EXPECT_EQ(about.frame.Caption(), "Fenwrick专版");
  EXPECT_EQ(about.warningLabel.Caption(), "程序运行有可能出现未知问题。");
  EXPECT_EQ(about.contactLabel.Caption(), "如有疑问请联系本人！");
  EXPECT_EQ(about.siteLink.Caption(), "Fenwrick官网");
  EXPECT_EQ(about.homeLink.Caption(), "本人主站");
  ASSERT_NE(about.Picture(), nullptr);
  EXPECT_EQ(about.Picture()->Width(), 400);
  EXPECT_EQ(about.Picture()->Height(), 250);
  ASSERT_NE(about.picture.Picture(), nullptr);
  EXPECT_EQ(about.picture.Picture()->Width(), 43);
  EXPECT_EQ(about.picture.Picture()->Height(), 44);

  EXPECT_EQ(about.aboutText.Text(), kNotes);
  EXPECT_TRUE(about.aboutText.MultiLine());
  EXPECT_EQ(about.aboutText.GetScrollBars(), forms::ScrollBars::Vertical);
}

TEST_F(AboutWindowTest, EverythingSitsInsideTheWindowAndTheFrame) {
  StartProgram();
  Choose("aboutItem");
  tray::AboutWindow& about = About();
  const forms::Control* framed[] = {&about.warningLabel, &about.contactLabel, &about.picture,
                                    &about.siteLink, &about.homeLink};
  for (const forms::Control* control : framed) {
    EXPECT_TRUE(Inside(*control, about.frame)) << control->Name();
  }
  for (const forms::Control* control : about.Controls()) {
    EXPECT_GE(control->Left(), 0) << control->Name();
    EXPECT_LE(control->Left() + control->Width(), about.Width()) << control->Name();
    EXPECT_LE(control->Top() + control->Height(), about.Height()) << control->Name();
  }
  EXPECT_GE(about.aboutText.Top(), about.frame.Top() + about.frame.Height());
  // The two links share a line and do not touch.
  EXPECT_EQ(about.siteLink.Top(), about.homeLink.Top());
  EXPECT_LT(about.siteLink.Left() + about.siteLink.Width(), about.homeLink.Left());
}

TEST_F(AboutWindowTest, ClosingOnlyHidesItAndItComesBackAsItWas) {
  StartProgram();
  Choose("aboutItem");
  tray::AboutWindow* shown = &About();
  EXPECT_TRUE(shown->Visible());
  EXPECT_EQ(sim_.ModalRuns(), 0);  // modeless from the menu

  Close();
  EXPECT_FALSE(shown->Visible());
  EXPECT_EQ(program_->Tray().AboutIfLoaded(), shown);
  // The program's own unload request is refused the same way.
  bool unloaded = true;
  forms::Dispatch([&] { unloaded = shown->Unload(); });
  EXPECT_FALSE(unloaded);
  EXPECT_EQ(program_->Tray().AboutIfLoaded(), shown);

  // The tray keeps working, and shows the same window again.
  Choose("aboutItem");
  EXPECT_EQ(&About(), shown);
  EXPECT_TRUE(About().Visible());
  EXPECT_EQ(About().aboutText.Text(), kNotes);
  EXPECT_TRUE(sim_.TrayIcon().has_value());
  EXPECT_EQ(sim_.Balloons().size(), 1u);
}

TEST_F(AboutWindowTest, TheSetupWindowShowsItModal) {
  StartProgram();
  sim_.Press(program_->Setup().aboutLink, forms::kLeftButton);
  EXPECT_EQ(sim_.ModalRuns(), 1);
  EXPECT_TRUE(About().Visible());
  Close();
  EXPECT_FALSE(About().Visible());
  EXPECT_TRUE(program_->Setup().Visible());
}

TEST_F(AboutWindowTest, EscClosesItAsTheCloseBoxDoes) {
  StartProgram();
  // Opened from the menu (modeless) and from the setup window (modal): Esc hides it either way.
  Choose("aboutItem");
  sim_.PressKey(About(), forms::Key::Escape);
  EXPECT_FALSE(About().Visible());
  EXPECT_NE(program_->Tray().AboutIfLoaded(), nullptr);
  sim_.Press(program_->Setup().aboutLink, forms::kLeftButton);
  EXPECT_TRUE(About().Visible());
  About().SetFocusControl(&About().aboutText);
  sim_.PressKey(About(), forms::Key::Escape);
  EXPECT_FALSE(About().Visible());
  EXPECT_TRUE(program_->Setup().Visible());
  // Enter has nothing to press there.
  Choose("aboutItem");
  sim_.PressKey(About(), forms::Key::Enter);
  EXPECT_TRUE(About().Visible());
}

TEST_F(AboutWindowTest, LinksOpenTheTwoPagesBesideTheProgram) {
  StartProgram();
  Choose("aboutItem");
  sim_.Press(About().picture, forms::kLeftButton);
  sim_.Press(About().homeLink, forms::kLeftButton);
  sim_.Press(About().siteLink, forms::kLeftButton);
  const std::string home = forms::FileUrl(sim::Utf8Path(folder_ / "help.html"));
  const std::string site = forms::FileUrl(sim::Utf8Path(folder_ / "about.html"));
  EXPECT_EQ(sim_.OpenedUrls(), (std::vector<std::string>{home, home, site}));
  // The pages are not in this test's folder: each click says so in the event log.
  const auto missing = std::count_if(
      sim_.EventLog().begin(), sim_.EventLog().end(),
      [](const std::string& line) { return line.find("missing") != std::string::npos; });
  EXPECT_EQ(missing, 3);
  // A right press on a link opens nothing.
  sim_.Press(About().siteLink, forms::kRightButton);
  EXPECT_EQ(sim_.OpenedUrls().size(), 3u);
}

TEST_F(AboutWindowTest, FileUrlsEncodeEverythingButPlainCharacters) {
  struct Case {
    const char* path;
    const char* url;
  };
  const Case cases[] = {
      {"/opt/speaker-timer/help.html", "file:///opt/speaker-timer/help.html"},
      {"/home/a b/x_y~z.html", "file:///home/a%20b/x_y~z.html"},
      {"/tmp/#?%&.html", "file:///tmp/%23%3F%25%26.html"},
      {"/演讲/help.html", "file:///%E6%BC%94%E8%AE%B2/help.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::FileUrl(c.path), c.url) << c.path;
  }
#ifdef _WIN32
  // A path with a drive letter keeps its colon, after a third slash.
  EXPECT_EQ(forms::FileUrl("C:\\Program Files\\演讲\\help.html"),
            "file:///C:/Program%20Files/%E6%BC%94%E8%AE%B2/help.html");
#endif
}

TEST_F(AboutWindowTest, OnASmallScreenItMovesInToBeWhole) {
  struct Case {
    int width;
    int height;
    int left;
    int top;
  };
  const Case cases[] = {
      {1280, 800, 12000, 3705},
      {1024, 768, 1024 * 15 - 4245 - 150, 3705},
      {800, 600, 800 * 15 - 4245 - 150, 600 * 15 - 5100 - 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    TearDown();
    SetUp();
    sim_.SetScreen(forms::ScreenMetrics{c.width, c.height, 15, 15});
    StartProgram();
    EXPECT_EQ(About().Left(), c.left);
    EXPECT_EQ(About().Top(), c.top);
  }
}

}  // namespace
