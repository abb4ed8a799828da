// Hooks on a user control's window on the Qt backend: the event filter on the control's widget
// runs pointer moves and requested departures through the hooks, around the widget's own
// handling.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/Form.h"
#include "forms/Runtime.h"
#include "forms/UserControl.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtUserControl.h"
#include "skinbutton/HookEngine.h"

namespace qtplatform {
namespace {

using Log = std::vector<std::string>;
using skinbutton::HookWhen;

// Notes the window's own handling of a move as "own x,y buttons shift".
class TestControl final : public forms::UserControl {
 public:
  TestControl(forms::Form& owner, Log& log) : forms::UserControl(owner, "control"), log_(log) {
    Move(0, 0, 93 * 15, 29 * 15);
    InitNew();
  }
  ~TestControl() override { Terminate(); }
  std::string_view TypeName() const override { return "TestControl"; }

 protected:
  void OnMouseMove(int button, int shift, float x, float y) override {
    log_.push_back("own " + std::to_string(static_cast<int>(x)) + "," +
                   std::to_string(static_cast<int>(y)) + " " + std::to_string(button) + " " +
                   std::to_string(shift));
  }

 private:
  Log& log_;
};

class Recorder final : public skinbutton::HookCallback {
 public:
  explicit Recorder(Log& log) : log_(log) {}
  bool handleBefore = false;

  void OnHookedEvent(HookWhen when, forms::UserControl&, const forms::ControlEvent& event,
                     bool& handled, forms::EventResult&) override {
    std::string text = when == HookWhen::Before ? "before " : "after ";
    if (event.kind == forms::ControlEventKind::PointerMoved) {
      text += "moved " + std::to_string(event.x) + "," + std::to_string(event.y) + " " +
              std::to_string(event.buttons) + " " + std::to_string(event.shift);
    } else {
      text += "left";
    }
    log_.push_back(text);
    if (when == HookWhen::Before) handled = handleBefore;
  }

 private:
  Log& log_;
};

class QtUserControlHookTest : public ::testing::Test {
 protected:
  Log TakeLog() { return std::exchange(log_, {}); }

  void MoveTo(int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, buttons,
                     modifiers);
    QCoreApplication::sendEvent(&widget_, &move);
  }
  void Leave() {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget_, &leave);
  }

  QtPlatform platform_;
  forms::PlatformInstall install_{platform_};
  Log log_;
  forms::Form host_{"host"};
  TestControl control_{host_, log_};
  UserControlWidget widget_{control_, nullptr};
  Recorder callback_{log_};
  skinbutton::HookEngine engine_{"SkinButton"};
};

TEST_F(QtUserControlHookTest, AMouseMoveGoesThroughTheHooksAroundTheWidgetsOwnHandling) {
  ASSERT_TRUE(engine_.Hook(control_, callback_));
  engine_.WatchAll(control_, HookWhen::BeforeAndAfter);
  MoveTo(10, 12, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(TakeLog(), (Log{"before moved 10,12 1 1", "own 10,12 1 1", "after moved 10,12 1 1"}));

  // Handled before: the widget never sees the move, and neither does the after call.
  callback_.handleBefore = true;
  MoveTo(20, 5, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(TakeLog(), Log{"before moved 20,5 0 0"});

  // Unhooked: the move takes its ordinary way.
  engine_.Unhook(control_);
  MoveTo(30, 6, Qt::NoButton, Qt::ControlModifier);
  EXPECT_EQ(TakeLog(), Log{"own 30,6 0 2"});
}

TEST_F(QtUserControlHookTest, HooksMadeBeforeTheWidgetExistsTakeEffectWithIt) {
  TestControl early(host_, log_);
  ASSERT_TRUE(engine_.Hook(early, callback_));
  engine_.Watch(early, forms::ControlEventKind::PointerMoved, HookWhen::After);
  UserControlWidget widget(early, nullptr);
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 4), QPointF(3, 4), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &move);
  EXPECT_EQ(TakeLog(), (Log{"own 3,4 0 0", "after moved 3,4 0 0"}));
  engine_.Unhook(early);
}

TEST_F(QtUserControlHookTest, ARequestedDepartureArrivesOnce) {
  ASSERT_TRUE(engine_.Hook(control_, callback_));
  engine_.Watch(control_, forms::ControlEventKind::PointerLeft, HookWhen::After);

  // The pointer is over the control: the notice comes with the widget's leave event.
  widget_.setAttribute(Qt::WA_UnderMouse, true);
  platform_.RequestPointerLeft(control_);
  QCoreApplication::processEvents();
  EXPECT_EQ(TakeLog(), Log{});
  widget_.setAttribute(Qt::WA_UnderMouse, false);
  Leave();
  EXPECT_EQ(TakeLog(), Log{"after left"});
  // Used up: the next departure is no news.
  Leave();
  EXPECT_EQ(TakeLog(), Log{});

  // The pointer is elsewhere already: the notice comes from the event loop, once.
  platform_.RequestPointerLeft(control_);
  EXPECT_EQ(TakeLog(), Log{});
  QCoreApplication::processEvents();
  EXPECT_EQ(TakeLog(), Log{"after left"});
  QCoreApplication::processEvents();
  Leave();
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(QtUserControlHookTest, TheEndOfTheControlsWindowLetsItsHooksGo) {
  ASSERT_TRUE(engine_.Hook(control_, callback_));
  engine_.WatchAll(control_, HookWhen::BeforeAndAfter);
  platform_.RequestPointerLeft(control_);
  control_.Terminate();
  QCoreApplication::processEvents();
  MoveTo(10, 10, Qt::NoButton, Qt::NoModifier);
  // A terminated control handles nothing, and no hook or notice is left to run.
  EXPECT_EQ(TakeLog(), Log{});
}

}  // namespace
}  // namespace qtplatform
