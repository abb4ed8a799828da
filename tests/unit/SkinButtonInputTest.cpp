// SkinButton's input handling: the looks and events for pointer, key and focus input, hover
// tracking through its window hook, and what happens without tracking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RefusingDesktop.h"
#include "SkinButtonHost.h"
#include "skinbutton/SkinButton.h"

namespace {

using Log = std::vector<std::string>;

constexpr int L = forms::kLeftButton;
constexpr int R = forms::kRightButton;
constexpr int kShift = forms::kShiftMask;

// One injected input. The button is 93 x 29 pixels.
struct Step {
  enum Kind { Move, Down, Up, Leave, Click, DblClick, KeyDown, KeyUp, FocusIn, FocusOut, Check };
  Kind kind;
  int x = 0;
  int y = 0;
  int buttons = 0;  // 1 for Check(True)
  int shift = 0;
  forms::Key key = forms::Key::Other;
};

Step MoveTo(int x, int y, int buttons = 0, int shift = 0) {
  return {Step::Move, x, y, buttons, shift};
}
Step Press(int button, int x = 10, int y = 10) {
  return {Step::Down, x, y, button};
}
Step Release(int button, int x = 10, int y = 10) {
  return {Step::Up, x, y, button};
}
Step Key(Step::Kind kind, forms::Key key) {
  return {kind, 0, 0, 0, 0, key};
}
Step Check(bool checked) {
  return {Step::Check, 0, 0, checked ? 1 : 0};
}
const Step kLeave{Step::Leave};
const Step kClick{Step::Click};
const Step kDblClick{Step::DblClick};
const Step kFocusIn{Step::FocusIn};
const Step kFocusOut{Step::FocusOut};

class SkinButtonInputTest : public skinbutton_test::SkinButtonFixture {
 protected:
  void SetUp() override {
    logProperties_ = false;
    LoadButton(skinbutton_test::kButtonWithPressedColor);
  }

  void Run(const Step& step) {
    skinbutton::SkinButton& b = Button();
    switch (step.kind) {
      case Step::Move:
        sim_.MouseMove(b, step.x, step.y, step.buttons, step.shift);
        break;
      case Step::Down:
        sim_.MouseDown(b, step.x, step.y, step.buttons, step.shift);
        break;
      case Step::Up:
        sim_.MouseUp(b, step.x, step.y, step.buttons, step.shift);
        break;
      case Step::Leave:
        sim_.PointerOut(b);
        break;
      case Step::Click:
        forms::Dispatch([&] { b.Clicked(); });
        break;
      case Step::DblClick:
        sim_.DoubleClick(b);
        break;
      case Step::KeyDown:
        sim_.Key(b, forms::KeyEventType::Down, step.key);
        break;
      case Step::KeyUp:
        sim_.Key(b, forms::KeyEventType::Up, step.key);
        break;
      case Step::FocusIn:
        sim_.FocusIn(b);
        break;
      case Step::FocusOut:
        sim_.FocusOut(b);
        break;
      case Step::Check:
        b.SetChecked(step.buttons != 0);
        break;
    }
  }
};

TEST_F(SkinButtonInputTest, LooksAndEventsFollowTheLastInput) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    Log expected;
  };
  const Log kArrive = {"MouseEnter", "Shows Hover"};
  auto after = [](Log first, const Log& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
  };
  const Case cases[] = {
      {"the pointer arrives", {MoveTo(10, 10)}, kArrive},
      {"further movement inside does nothing", {MoveTo(10, 10), MoveTo(20, 12)}, kArrive},
      {"moving on with the left button alone held is no arrival", {MoveTo(10, 10, L)}, {}},
      {"shift with the left button is", {MoveTo(10, 10, L, kShift)}, kArrive},
      {"the right button is", {MoveTo(10, 10, R)}, kArrive},
      {"column 0 and row 0 are not inside yet",
       {MoveTo(0, 10), MoveTo(10, 0), MoveTo(1, 1)},
       kArrive},
      {"the last column and row are inside", {MoveTo(92, 28)}, kArrive},
      {"the width and the height are not", {MoveTo(93, 10), MoveTo(10, 29)}, {}},
      {"leaving", {MoveTo(10, 10), kLeave}, after(kArrive, {"MouseLeave", "Shows Normal"})},
      {"leaving with the focus",
       {kFocusIn, MoveTo(10, 10), kLeave},
       after({"Shows Focused"}, after(kArrive, {"MouseLeave", "Shows Focused"}))},
      {"no departure without an arrival", {kLeave}, {}},
      {"press and release inside",
       {MoveTo(10, 10), Press(L), Release(L), kClick},
       after(kArrive, {"Shows Pressed", "MouseDown 1 0 10 10", "Shows Hover", "MouseUp 1 0 10 10",
                       "Click"})},
      {"dragged out with the left button and released outside",
       {MoveTo(10, 10), Press(L), MoveTo(-1, 10, L), Release(L, -1, 10)},
       after(kArrive, {"Shows Pressed", "MouseDown 1 0 10 10", "Shows Normal", "Shows Focused",
                       "MouseUp 1 0 -1 10"})},
      {"the far edges still count as inside when dragging",
       {MoveTo(10, 10), Press(L), MoveTo(93, 29, L)},
       after(kArrive, {"Shows Pressed", "MouseDown 1 0 10 10"})},
      {"with both buttons held leaving keeps the look",
       {MoveTo(10, 10), Press(L), MoveTo(-5, 10, L | R), MoveTo(10, 40, L | R)},
       after(kArrive, {"Shows Pressed", "MouseDown 1 0 10 10"})},
      {"a right-button press looks like a left one",
       {Press(R, 5, 5), Release(R, 5, 5)},
       {"Shows Pressed", "MouseDown 2 0 5 5", "Shows Focused", "MouseUp 2 0 5 5"}},
      {"a release with neither pointer nor focus does not repaint",
       {Release(L, -3, -3)},
       {"MouseUp 1 0 -3 -3"}},
      {"Enter animates without a click",
       {Key(Step::KeyDown, forms::Key::Enter), Key(Step::KeyUp, forms::Key::Enter)},
       {"Shows Pressed", "MouseDown 1 0 0 0", "Shows Focused", "MouseUp 1 0 0 0"}},
      {"other keys, the space bar too, do nothing",
       {Key(Step::KeyDown, forms::Key::Space), Key(Step::KeyUp, forms::Key::Space),
        Key(Step::KeyDown, forms::Key::Other)},
       {}},
      {"double click", {kDblClick}, {"Shows Pressed", "DblClick"}},
      {"focus arrives and leaves", {kFocusIn, kFocusOut}, {"Shows Focused", "Shows Normal"}},
      {"focus arriving under the pointer keeps the hover look",
       {MoveTo(10, 10), kFocusIn},
       kArrive},
      {"after the focus leaves under the pointer, Normal stays until the pointer comes back",
       {MoveTo(10, 10), kFocusOut, MoveTo(20, 20), kLeave, MoveTo(10, 10)},
       after(kArrive, after({"Shows Normal", "MouseLeave", "Shows Normal"}, kArrive))},
      {"checked: release, departure and focus do not repaint",
       {Check(true), MoveTo(10, 10), Release(L), kLeave, kFocusIn, kFocusOut},
       {"Shows Checked", "MouseEnter", "Shows Checked", "MouseUp 1 0 10 10", "MouseLeave"}},
      {"checked: press, double click and drag-out repaint, all checked",
       {Check(true), Press(L), kDblClick, MoveTo(-1, 5, L)},
       {"Shows Checked", "Shows Checked", "MouseDown 1 0 10 10", "Shows Checked", "DblClick",
        "Shows Checked"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_ = std::make_unique<skinbutton_test::ButtonHost>();
    LoadButton(skinbutton_test::kButtonWithPressedColor);
    for (const Step& step : c.steps) Run(step);
    EXPECT_EQ(TakeLog(), c.expected);
  }
}

TEST_F(SkinButtonInputTest, MouseMoveArgumentsAreTheButtonsOwn) {
  std::vector<std::string> moves;
  Button().onMouseMove = [&](int& button, int& shift, float& x, float& y) {
    moves.push_back(skinbutton_test::MouseText("MouseMove", button, shift, x, y));
    // A handler that moves the point outside makes the button drop its look.
    x = -1;
  };
  // Arrives; the changed x does not matter without the left button alone.
  sim_.MouseMove(Button(), 12, 7, R, forms::kCtrlMask | forms::kAltMask);
  // Still inside, but the handler's x is outside: the look drops to Normal.
  sim_.MouseMove(Button(), 12, 7, L);
  EXPECT_EQ(moves, (Log{"MouseMove 2 6 12 7", "MouseMove 1 0 12 7"}));
  EXPECT_EQ(TakeLog(), (Log{"MouseEnter", "Shows Hover", "Shows Normal"}));
  EXPECT_FALSE(Button().MouseIsOver());
}

TEST_F(SkinButtonInputTest, EachArrivalAsksForOneDepartureNotice) {
  sim_.MouseMove(Button(), 10, 10);
  sim_.MouseMove(Button(), 11, 11);
  EXPECT_EQ(sim_.LeaveRequestCount(), 1);
  EXPECT_TRUE(sim_.LeaveNoticePending(Button()));
  sim_.PointerOut(Button());
  EXPECT_FALSE(sim_.LeaveNoticePending(Button()));
  sim_.MouseMove(Button(), 10, 10);
  EXPECT_EQ(sim_.LeaveRequestCount(), 2);
}

TEST_F(SkinButtonInputTest, TracksThePointerOnlyOutsideADesigner) {
  struct Case {
    const char* what;
    bool userMode;
    bool trackingOn;
  };
  const Case cases[] = {
      {"running", true, true},
      {"in a designer", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_ = std::make_unique<skinbutton_test::ButtonHost>();
    Button().SetAmbientUserMode(c.userMode);
    LoadButton(skinbutton_test::kButtonWithPressedColor);
    EXPECT_EQ(Button().TrackingOn(), c.trackingOn);
    EXPECT_EQ(Button().Hooks().HookedControls().has_value(), c.trackingOn);
    EXPECT_EQ(sim_.HookCount(Button()), c.trackingOn ? 1 : 0);

    sim_.MouseMove(Button(), 10, 10);
    sim_.PointerOut(Button());
    const Log withTracking = {"MouseEnter", "Shows Hover", "MouseLeave", "Shows Normal"};
    EXPECT_EQ(TakeLog(), c.trackingOn ? withTracking : Log{});
    EXPECT_TRUE(sim_.MessageBoxes().empty());
  }
}

TEST(SkinButtonHookRefusedTest, IsReportedAndTheButtonGoesOnWithoutHover) {
  struct Case {
    const char* what;
    forms::HookResult answer;
    std::vector<std::string> boxTexts;
  };
  // The button does not look at the hook's result: both watches that follow report too, each
  // as the engine stands after the failed hook.
  const Case cases[] = {
      {"no window",
       {forms::HookStatus::NoSuchWindow, 0},
       {"Invalid window handle.", "Subclassing hasn't been started.",
        "Subclassing hasn't been started."}},
      {"refused",
       {forms::HookStatus::Refused, 5},
       {"SetWindowLong failed, error #5.", "Window handle isn't subclassed.",
        "Window handle isn't subclassed."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RefusingDesktop desktop(c.answer);
    forms::PlatformInstall install(desktop);
    auto host = std::make_unique<skinbutton_test::ButtonHost>();
    std::vector<std::string> looks;
    skinbutton_test::WatchLooks(desktop, host->button,
                                [&](const std::string& look) { looks.push_back(look); });
    host->button.Load(*forms::PropertyBag::FromText(skinbutton_test::kDesignedButton));
    std::vector<std::string> texts;
    for (const sim::MessageBoxCall& box : desktop.MessageBoxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, c.boxTexts);
    EXPECT_TRUE(host->button.TrackingOn());

    looks.clear();
    desktop.MouseMove(host->button, 10, 10);
    EXPECT_TRUE(looks.empty());
    EXPECT_FALSE(host->button.MouseIsOver());
    EXPECT_EQ(desktop.LeaveRequestCount(), 0);
    host.reset();
  }
}

TEST_F(SkinButtonInputTest, TheWindowsOwnProcessingComesBeforeTheHook) {
  std::vector<std::string> order;
  Button().onMouseMove = [&](int&, int&, float&, float&) { order.push_back("MouseMove"); };
  Button().onMouseEnter = [&] { order.push_back("MouseEnter"); };
  sim_.MouseMove(Button(), 10, 10);
  EXPECT_EQ(order, (Log{"MouseMove", "MouseEnter"}));
}

TEST_F(SkinButtonInputTest, AClickFromTheBackendRaisesClickAfterTheRelease) {
  sim_.Click(Button());
  EXPECT_EQ(TakeLog(), (Log{"MouseEnter", "Shows Hover", "Shows Pressed", "MouseDown 1 0 46 14",
                            "Shows Hover", "MouseUp 1 0 46 14", "Click"}));
}

}  // namespace
