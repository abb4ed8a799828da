#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ProgramFixture.h"
#include "ScreenDrops.h"
#include "app/Program.h"
#include "forms/Form.h"
#include "popup/Reminder.h"
#include "popup/ReminderPopup.h"
#include "setup/SetupWindow.h"
#include "timer/CountdownWindow.h"

namespace {

using popup::ReminderPopup;

constexpr int kScreenWidth = 1920 * 15;
constexpr int kScreenHeight = 1080 * 15;
constexpr int kRestingTop = kScreenHeight - 1830;
constexpr int kRiseMs = ReminderPopup::kSlideSteps * ReminderPopup::kSlideStepMs;
constexpr forms::OleColor kRed = forms::Rgb(255, 0, 0);

class ReminderTest : public ProgramTest {
 protected:
  ReminderPopup* Popup() { return program_->Reminder().PopupIfLoaded(); }
  const std::string& Message() { return Popup()->message.Caption(); }

  // Shows the reminder and lets it rise all the way.
  void ShowAndArrive(const std::string& message) {
    Show(message);
    sim_.AdvanceBy(kRiseMs);
    ASSERT_EQ(Popup()->GetMotion(), ReminderPopup::Motion::Resting);
  }
  void Show(const std::string& message) {
    forms::Dispatch([&] { program_->Reminder().Show(message); });
  }
};

TEST_F(ReminderTest, LoadsShapedBorderlessAndOnTopWithoutTakingTheFocus) {
  Show("hello");
  ASSERT_NE(Popup(), nullptr);
  const ReminderPopup& form = *Popup();
  EXPECT_EQ(form.Caption(), "Form2");
  EXPECT_EQ(form.GetBorderStyle(), forms::BorderStyle::None);
  EXPECT_FALSE(form.ShowInTaskbar());
  EXPECT_FALSE(form.ActivatesOnShow());
  EXPECT_TRUE(form.Topmost());
  EXPECT_EQ(form.BackColor(), forms::Rgb(41, 81, 115));
  EXPECT_EQ(form.Width(), 3285);
  EXPECT_EQ(form.Height(), 1515);
  EXPECT_TRUE(form.Visible());
  // Shaped before it was first shown, and first shown just below the screen's bottom edge with
  // its right edge on the screen's right edge.
  const sim::WindowRecord* record = sim_.Record(form);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->shapedWhenFirstShown);
  EXPECT_EQ(record->leftWhenFirstShown, kScreenWidth - 3285);
  EXPECT_EQ(record->topWhenFirstShown, kScreenHeight);

  struct LabelCase {
    const forms::Label& label;
    const char* caption;
    double points;
    int left, top, width, height;
  };
  for (const LabelCase& c : {LabelCase{form.title, "消息", 12, 120, 120, 2835, 255},
                             LabelCase{form.message, "", 9, 120, 480, 2835, 495}}) {
    SCOPED_TRACE(c.label.Name());
    EXPECT_EQ(c.label.Caption(), c.caption);
    EXPECT_EQ(c.label.GetFont().name, "宋体");
    EXPECT_EQ(c.label.GetFont().size, c.points);
    EXPECT_TRUE(c.label.GetFont().bold);
    EXPECT_EQ(c.label.ForeColor(), forms::kBlack);
    EXPECT_TRUE(c.label.BackTransparent());
    EXPECT_EQ(c.label.Left(), c.left);
    EXPECT_EQ(c.label.Top(), c.top);
    EXPECT_EQ(c.label.Width(), c.width);
    EXPECT_EQ(c.label.Height(), c.height);
  }
  EXPECT_EQ(form.closeTimer.Interval(), 8000);
  EXPECT_FALSE(form.closeTimer.Enabled());
  EXPECT_EQ(form.flashTimer.Interval(), 500);
  EXPECT_TRUE(form.flashTimer.Enabled());
  EXPECT_FALSE(form.nextIsRed);
}

TEST_F(ReminderTest, RisesInGrowingStepsAndShowsTheMessageOnArrival) {
  Show("hello");
  ReminderPopup& form = *Popup();
  int expectedTop = kScreenHeight;
  for (int step = 1; step <= ReminderPopup::kSlideSteps; ++step) {
    sim_.AdvanceBy(ReminderPopup::kSlideStepMs - 1);
    ASSERT_EQ(form.Top(), expectedTop) << "before step " << step;
    sim_.AdvanceBy(1);
    expectedTop -= step;
    ASSERT_EQ(form.Top(), expectedTop) << "after step " << step;
    ASSERT_EQ(form.Left(), kScreenWidth - 3285);
    if (step < ReminderPopup::kSlideSteps) {
      ASSERT_EQ(Message(), "") << "the message waits for the arrival";
      ASSERT_EQ(form.GetMotion(), ReminderPopup::Motion::Rising);
    }
  }
  EXPECT_EQ(form.Top(), kRestingTop);
  EXPECT_EQ(form.GetMotion(), ReminderPopup::Motion::Resting);
  EXPECT_EQ(Message(), "hello");
  EXPECT_TRUE(form.closeTimer.Enabled());
  // It stays put.
  sim_.AdvanceBy(5000);
  EXPECT_EQ(form.Top(), kRestingTop);
  EXPECT_EQ(form.Left(), kScreenWidth - 3285);
}

TEST_F(ReminderTest, MessageIsBlackForASecondThenFlashesRedFirst) {
  Show("hello");
  const ReminderPopup& form = *Popup();
  // Black all through the rise.
  for (int ms = 0; ms < kRiseMs; ms += 10) {
    ASSERT_EQ(form.message.ForeColor(), forms::kBlack) << ms << " ms after the load";
    sim_.AdvanceBy(10);
  }
  // From the arrival (the message appears) to the close 8000 ms later, every quarter second.
  ASSERT_EQ(Message(), "hello");
  std::vector<forms::OleColor> seen;
  std::vector<forms::OleColor> expected;
  for (int ms = 0; ms < 8000; ms += 250) {
    seen.push_back(form.message.ForeColor());
    expected.push_back(ms < 1000 ? forms::kBlack : (ms / 500) % 2 == 0 ? kRed : forms::kBlack);
    sim_.AdvanceBy(250);
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(ReminderTest, StaysOnTopEveryHalfSecond) {
  Show("hello");
  const ReminderPopup& form = *Popup();
  const int atLoad = form.TopmostRequests();
  EXPECT_GE(atLoad, 1);  // on top from the first moment
  // Every 500 ms during the rise, once on arrival, then every 500 ms from the arrival on.
  std::vector<int> due;
  for (int ms = 500; ms < kRiseMs; ms += 500) due.push_back(ms);
  for (int ms = kRiseMs; ms <= kRiseMs + 6000; ms += 500) due.push_back(ms);
  int now = 0;
  for (std::size_t i = 0; i < due.size(); ++i) {
    sim_.AdvanceBy(due[i] - 1 - now);
    ASSERT_EQ(form.TopmostRequests(), atLoad + static_cast<int>(i)) << due[i] - 1 << " ms";
    sim_.AdvanceBy(1);
    now = due[i];
    ASSERT_EQ(form.TopmostRequests(), atLoad + static_cast<int>(i) + 1) << now << " ms";
    ASSERT_TRUE(form.Topmost());
  }
}

TEST_F(ReminderTest, ClosesEightSecondsAfterTheMessageBySlidingDown) {
  ShowAndArrive("hello");
  ReminderPopup& form = *Popup();
  sim_.AdvanceBy(7999);
  EXPECT_EQ(form.GetMotion(), ReminderPopup::Motion::Resting);
  sim_.AdvanceBy(1);
  EXPECT_EQ(form.GetMotion(), ReminderPopup::Motion::Falling);
  const forms::OleColor frozen = form.message.ForeColor();
  int expectedTop = kRestingTop;
  for (int step = 1; step < ReminderPopup::kSlideSteps; ++step) {
    sim_.AdvanceBy(ReminderPopup::kSlideStepMs);
    expectedTop += step;
    ASSERT_EQ(Popup(), &form);
    ASSERT_EQ(form.Top(), expectedTop) << "after step " << step;
    ASSERT_EQ(form.message.ForeColor(), frozen) << "no flashing on the way out";
    ASSERT_EQ(form.message.Caption(), "hello");
  }
  // The last step takes it 1830 twips below where it rested, just off the screen, and ends it.
  ASSERT_EQ(expectedTop + ReminderPopup::kSlideSteps, kScreenHeight);
  sim_.AdvanceBy(ReminderPopup::kSlideStepMs);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(sim_.NextDueInMs(), -1);  // none of its timers is left
}

TEST_F(ReminderTest, AnotherMessageRestartsTheEightSeconds) {
  ShowAndArrive("first");
  ReminderPopup& form = *Popup();
  sim_.AdvanceBy(5000);
  Show("second");
  EXPECT_EQ(Popup(), &form);
  EXPECT_EQ(Message(), "second");  // at once: the popup is already there
  EXPECT_EQ(form.Top(), kRestingTop);
  sim_.AdvanceBy(7999);
  EXPECT_EQ(form.GetMotion(), ReminderPopup::Motion::Resting);
  sim_.AdvanceBy(1);
  EXPECT_EQ(form.GetMotion(), ReminderPopup::Motion::Falling);
}

TEST_F(ReminderTest, MessagesDuringTheRiseWaitAndTheLatestAppearsOnArrival) {
  Show("first");
  ReminderPopup& form = *Popup();
  sim_.AdvanceBy(kRiseMs / 2);
  Show("second");
  EXPECT_EQ(Popup(), &form);
  EXPECT_EQ(Message(), "");
  EXPECT_FALSE(form.closeTimer.Enabled());
  sim_.AdvanceBy(kRiseMs - kRiseMs / 2);
  EXPECT_EQ(form.Top(), kRestingTop);  // the rise went on undisturbed
  EXPECT_EQ(Message(), "second");
  sim_.AdvanceBy(7999);
  EXPECT_EQ(form.GetMotion(), ReminderPopup::Motion::Resting);
  sim_.AdvanceBy(1);
  EXPECT_EQ(form.GetMotion(), ReminderPopup::Motion::Falling);
}

TEST_F(ReminderTest, MessageDuringTheFallBringsAFreshPopup) {
  ShowAndArrive("first");
  sim_.AdvanceBy(8000 + 10 * ReminderPopup::kSlideStepMs);
  ASSERT_EQ(Popup()->GetMotion(), ReminderPopup::Motion::Falling);
  Show("second");
  ReminderPopup& fresh = *Popup();
  EXPECT_EQ(fresh.GetMotion(), ReminderPopup::Motion::Rising);
  EXPECT_EQ(fresh.Top(), kScreenHeight);
  EXPECT_EQ(fresh.message.Caption(), "");
  EXPECT_FALSE(fresh.nextIsRed);
  EXPECT_EQ(fresh.message.ForeColor(), forms::kBlack);
  sim_.AdvanceBy(kRiseMs);
  EXPECT_EQ(Popup(), &fresh);
  EXPECT_EQ(fresh.Top(), kRestingTop);
  EXPECT_EQ(Message(), "second");
}

TEST_F(ReminderTest, LoadsAfreshAfterEachClose) {
  ShowAndArrive("first");
  sim_.AdvanceBy(8000 + kRiseMs);
  ASSERT_EQ(Popup(), nullptr);
  Show("second");
  ASSERT_NE(Popup(), nullptr);
  EXPECT_TRUE(Popup()->WindowRegion().has_value());
  EXPECT_EQ(Popup()->Top(), kScreenHeight);
  EXPECT_EQ(Message(), "");
  EXPECT_FALSE(Popup()->nextIsRed);
  sim_.AdvanceBy(kRiseMs);
  EXPECT_EQ(Message(), "second");
}

TEST_F(ReminderTest, DraggedByTheBoardButNotByItsLabels) {
  ShowAndArrive("hello");
  ReminderPopup& form = *Popup();
  // A pixel of the board between the two labels, and one of a post.
  const int boardX = 100, boardY = 28, postX = 24, postY = 70;
  ASSERT_TRUE(form.WindowRegion()->Contains(boardX, boardY));
  ASSERT_TRUE(form.WindowRegion()->Contains(postX, postY));

  EXPECT_TRUE(sim_.Press(form.title, forms::kLeftButton));
  EXPECT_TRUE(sim_.Press(form.message, forms::kLeftButton));
  EXPECT_EQ(sim_.DragRequests(form), 0);
  EXPECT_TRUE(sim_.PressForm(form, boardX, boardY, forms::kRightButton));
  EXPECT_EQ(sim_.DragRequests(form), 0);
  EXPECT_TRUE(sim_.PressForm(form, boardX, boardY, forms::kLeftButton));
  EXPECT_TRUE(sim_.PressForm(form, postX, postY, forms::kLeftButton));
  EXPECT_EQ(sim_.DragRequests(form), 2);
  // The key-coloured parts are not there for the mouse: the corner, the gap between the posts,
  // the strip beside the picture.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{100, 80}, std::pair{215, 50}}) {
    EXPECT_FALSE(sim_.PressForm(form, x, y, forms::kLeftButton)) << x << "," << y;
  }
  EXPECT_EQ(sim_.DragRequests(form), 2);
}

TEST_F(ReminderTest, SlidesOutFromWhereItWasDragged) {
  ShowAndArrive("hello");
  ReminderPopup& form = *Popup();
  sim_.QueueDrag(-300, -200);
  ASSERT_TRUE(sim_.PressForm(form, 100, 28, forms::kLeftButton));
  const int draggedTop = kRestingTop - 200 * 15;
  EXPECT_EQ(form.Top(), draggedTop);
  EXPECT_EQ(form.Left(), kScreenWidth - 3285 - 300 * 15);
  sim_.AdvanceBy(8000 + kRiseMs - ReminderPopup::kSlideStepMs);
  EXPECT_EQ(form.Top(), draggedTop + ReminderPopup::kSlideDistance - ReminderPopup::kSlideSteps);
  EXPECT_EQ(form.Left(), kScreenWidth - 3285 - 300 * 15);
}

// Let go partly off the screen, the popup comes back onto the nearest screen the least way.
TEST_F(ReminderTest, LetGoOffTheScreenItComesBack) {
  sim_.SetScreens({screen_drops::kPrimary});
  ShowAndArrive("hello");
  ReminderPopup& form = *Popup();
  const int w = form.PixelWidth();
  const int h = form.PixelHeight();
  const auto drag = [&] { ASSERT_TRUE(sim_.PressForm(form, 100, 28, forms::kLeftButton)); };
  screen_drops::ExpectDrops(sim_, form, screen_drops::OneScreen(w, h), drag);
  sim_.SetScreens({screen_drops::kPrimary, screen_drops::kRightOfIt});
  screen_drops::ExpectDrops(sim_, form, screen_drops::TwoScreens(w, h), drag);
}

TEST_F(ReminderTest, PressesWhileSlidingDoNotDrag) {
  Show("hello");
  ReminderPopup& form = *Popup();
  sim_.AdvanceBy(kRiseMs / 2);
  sim_.PressForm(form, 100, 28, forms::kLeftButton);
  sim_.AdvanceBy(kRiseMs / 2 + 8000 + 5 * ReminderPopup::kSlideStepMs);
  ASSERT_EQ(form.GetMotion(), ReminderPopup::Motion::Falling);
  sim_.PressForm(form, 100, 28, forms::kLeftButton);
  EXPECT_EQ(sim_.DragRequests(form), 0);
}

TEST_F(ReminderTest, ProgramEndRemovesItWithoutSlidingOut) {
  for (const int ms : {0, kRiseMs / 2, kRiseMs + 3000, kRiseMs + 8000 + 100}) {
    SCOPED_TRACE(ms);
    Show("hello");
    sim_.AdvanceBy(ms);
    ASSERT_NE(Popup(), nullptr);
    program_.emplace();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(sim_.NextDueInMs(), -1);
  }
}

TEST_F(ReminderTest, ZeroMinuteCountdownRaisesIt) {
  StartProgram();
  program_->Setup().lengthEntry.SetText("0");
  sim_.Click(program_->Setup().countdownButton);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->GetMotion(), ReminderPopup::Motion::Rising);
  EXPECT_FALSE(program_->Timers().Countdown().digits.Visible());
  sim_.AdvanceBy(kRiseMs);
  EXPECT_EQ(Message(), timer::kTimeUpMessage);
  EXPECT_EQ(Popup()->Top(), kRestingTop);
  sim_.AdvanceBy(8000 + kRiseMs);
  EXPECT_EQ(Popup(), nullptr);
  // The countdown window stays, without digits, and does not raise it again.
  sim_.AdvanceBy(60'000);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_TRUE(program_->Timers().Countdown().Visible());
}

}  // namespace
