// The hook engine on the headless backend: which events reach the callback, what the callback can
// change, when an unhook takes effect, and what the engine reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RefusingDesktop.h"
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "forms/UserControl.h"
#include "platform/sim/SimPlatform.h"
#include "skinbutton/HookEngine.h"

namespace {

using forms::ControlEvent;
using forms::ControlEventKind;
using forms::EventResult;
using skinbutton::HookEngine;
using skinbutton::HookWhen;
using Log = std::vector<std::string>;

constexpr HookWhen kBefore = HookWhen::Before;
constexpr HookWhen kAfter = HookWhen::After;
constexpr HookWhen kBoth = HookWhen::BeforeAndAfter;

const std::string kOverflow =
    "Message table overflow. Either increase the value of Const MSG_ENTRIES or use ALL_MESSAGES "
    "instead of specific message values";

// A kind no backend sends; the tables hold any number.
ControlEventKind Kind(int number) {
  return static_cast<ControlEventKind>(number);
}

ControlEvent Moved(int x) {
  return ControlEvent{ControlEventKind::PointerMoved, 0, 0, x, 0};
}
ControlEvent Left() {
  return ControlEvent{ControlEventKind::PointerLeft};
}
ControlEvent Other(int number) {
  return ControlEvent{Kind(number)};
}

std::string Describe(const ControlEvent& event) {
  switch (event.kind) {
    case ControlEventKind::PointerMoved:
      return "moved " + std::to_string(event.x);
    case ControlEventKind::PointerLeft:
      return "left";
  }
  char text[16];
  std::snprintf(text, sizeof text, "#%X", static_cast<unsigned>(event.kind));
  return text;
}

// A control whose window's own handling notes each pointer move as "own <x>".
class TestControl final : public forms::UserControl {
 public:
  TestControl(forms::Form& owner, Log& log) : forms::UserControl(owner, "control"), log_(log) {
    InitNew();
  }
  ~TestControl() override { Terminate(); }
  std::string_view TypeName() const override { return "TestControl"; }

  // Runs inside the own handling of a move, after the note.
  std::function<void(int x)> onOwnMove;

 protected:
  void OnMouseMove(int, int, float x, float) override {
    log_.push_back("own " + std::to_string(static_cast<int>(x)));
    if (onOwnMove) onOwnMove(static_cast<int>(x));
  }

 private:
  Log& log_;
};

// Notes each call as "<name>before <event>" or "<name>after <event>".
class Recorder final : public skinbutton::HookCallback {
 public:
  explicit Recorder(Log& log, std::string name = "") : log_(log), name_(std::move(name)) {}

  // Runs inside every call, after the note.
  std::function<void(HookWhen when, const ControlEvent& event, bool& handled, EventResult& result)>
      act;

  void OnHookedEvent(HookWhen when, forms::UserControl&, const ControlEvent& event, bool& handled,
                     EventResult& result) override {
    log_.push_back(name_ + (when == kBefore ? "before " : "after ") + Describe(event));
    if (act) act(when, event, handled, result);
  }

 private:
  Log& log_;
  std::string name_;
};

struct Report {
  std::string routine;
  std::string message;
  bool operator==(const Report&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Report& report) {
  return out << report.routine << ": " << report.message;
}

// Public, so that the cases' setup functions can reach the fixture they are handed.
class HookEngineTest : public ::testing::Test {
 public:
  Log TakeLog() { return std::exchange(log_, {}); }

  // The reports since the last look, each checked for its box and its event-log line.
  std::vector<Report> TakeReports() { return TakeReportsOf(sim_); }
  static std::vector<Report> TakeReportsOf(sim::SimPlatform& platform) {
    std::vector<Report> reports;
    const auto& boxes = platform.MessageBoxes();
    EXPECT_EQ(platform.ErrorEvents().size(), boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const std::string prefix = "Error in SkinButton.";
      EXPECT_EQ(boxes[i].title.rfind(prefix, 0), 0u) << boxes[i].title;
      EXPECT_EQ(boxes[i].kind, forms::MessageBoxKind::Warning);
      const Report report{boxes[i].title.substr(prefix.size()),
                          boxes[i].text.substr(0, boxes[i].text.size() - 1)};
      EXPECT_EQ(boxes[i].text, report.message + ".");
      if (i < platform.ErrorEvents().size()) {
        EXPECT_EQ(platform.ErrorEvents()[i],
                  "SkinButton." + report.routine + ": " + report.message);
      }
      reports.push_back(report);
    }
    platform.ClearMessageBoxes();
    platform.ClearEventLog();
    return reports;
  }

  EventResult Send(const ControlEvent& event) { return sim_.SendEvent(control_, event); }

  sim::SimPlatform sim_;
  forms::PlatformInstall install_{sim_};
  Log log_;
  forms::Form host_{"host"};
  TestControl control_{host_, log_};
  std::unique_ptr<TestControl> other_;
  Recorder callback_{log_};
  HookEngine engine_{"SkinButton"};
};

// --- Filter tables ------------------------------------------------------------------------------

TEST_F(HookEngineTest, TheTablesDecideWhichEventsReachTheCallback) {
  struct Step {
    enum Kind { Watch, WatchAll, Unwatch, UnwatchAll } what;
    ControlEventKind kind;
    HookWhen when;
  };
  const auto watch = [](ControlEventKind kind, HookWhen when) {
    return Step{Step::Watch, kind, when};
  };
  const auto unwatch = [](ControlEventKind kind, HookWhen when) {
    return Step{Step::Unwatch, kind, when};
  };
  const auto watchRange = [](int first, int count, HookWhen when) {
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) steps.push_back(Step{Step::Watch, Kind(first + i), when});
    return steps;
  };
  const auto then = [](std::vector<Step> first, const std::vector<Step>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  const auto full = watchRange(0x400, skinbutton::kHookTableEntries, kAfter);
  const Report overflow{"zAddMsg", kOverflow};

  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<Report> reports;
    std::vector<ControlEvent> sent;
    Log expected;
  };
  const Case cases[] = {
      {"each table on its side of the own handling",
       {watch(ControlEventKind::PointerMoved, kAfter),
        watch(ControlEventKind::PointerLeft, kBefore), watch(Kind(0x10), kBoth)},
       {},
       {Moved(3), Left(), Other(0x10), Other(0x11)},
       {"own 3", "after moved 3", "before left", "before #10", "after #10"}},
      {"thirty-two kinds fit, the thirty-third overflows",
       then(full, {watch(Kind(0x500), kAfter)}),
       {overflow},
       {Other(0x41F), Other(0x500)},
       {"after #41F"}},
      {"a removal leaves the count at 32: every later add overflows, whatever the kind",
       then(full, {unwatch(Kind(0x405), kAfter), watch(Kind(0x405), kAfter),
                   watch(Kind(0x406), kAfter), watch(Kind(0x600), kAfter)}),
       {overflow, overflow, overflow},
       {Other(0x405), Other(0x41F)},
       {"after #41F"}},
      {"the other table is a table of its own",
       then(full, {watch(Kind(0x405), kBefore)}),
       {},
       {Other(0x405)},
       {"before #405", "after #405"}},
      {"below 32 an add fills the first freed place, and a kind already there takes none",
       then(watchRange(0x400, 31, kBefore),
            {unwatch(Kind(0x403), kBefore), unwatch(Kind(0x408), kBefore),
             watch(Kind(0x700), kBefore), watch(Kind(0x701), kBefore), watch(Kind(0x411), kBefore),
             watch(Kind(0x702), kBefore), watch(Kind(0x703), kBefore)}),
       {overflow},
       {Other(0x700), Other(0x701), Other(0x702), Other(0x703), Other(0x403)},
       {"before #700", "before #701", "before #702"}},
      {"removing a kind that is not there is reported with its number in hexadecimal",
       {unwatch(ControlEventKind::PointerMoved, kAfter),
        watch(ControlEventKind::PointerLeft, kBefore),
        unwatch(ControlEventKind::PointerLeft, kBoth), unwatch(Kind(0x2A3), kBefore)},
       {{"zDelMsg", "Message &H1 not found in table"},
        {"zDelMsg", "Message &H2 not found in table"},
        {"zDelMsg", "Message &H2A3 not found in table"}},
       {Left()},
       {}},
      {"every event on both sides",
       {Step{Step::WatchAll, {}, kBoth}},
       {},
       {Moved(1), Left(), Other(0x77)},
       {"before moved 1", "own 1", "after moved 1", "before left", "after left", "before #77",
        "after #77"}},
      {"a kind added to an every-event table leaves only that kind",
       {Step{Step::WatchAll, {}, kAfter}, watch(Kind(0x20), kAfter)},
       {},
       {Other(0x10), Other(0x20)},
       {"after #20"}},
      {"an every-event table holds no kind to remove",
       {Step{Step::WatchAll, {}, kBefore}, unwatch(ControlEventKind::PointerMoved, kBefore)},
       {{"zDelMsg", "Message &H1 not found in table"}},
       {Moved(2)},
       {"before moved 2", "own 2"}},
      {"removing every event empties the table",
       {Step{Step::WatchAll, {}, kAfter}, watch(Kind(0x20), kAfter),
        Step{Step::UnwatchAll, {}, kAfter}},
       {},
       {Other(0x20), Moved(4)},
       {"own 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestControl control(host_, log_);
    HookEngine engine("SkinButton");
    ASSERT_TRUE(engine.Hook(control, callback_));
    for (const Step& step : c.steps) {
      switch (step.what) {
        case Step::Watch:
          engine.Watch(control, step.kind, step.when);
          break;
        case Step::WatchAll:
          engine.WatchAll(control, step.when);
          break;
        case Step::Unwatch:
          engine.Unwatch(control, step.kind, step.when);
          break;
        case Step::UnwatchAll:
          engine.UnwatchAll(control, step.when);
          break;
      }
    }
    EXPECT_EQ(TakeReports(), c.reports);
    for (const ControlEvent& event : c.sent) sim_.SendEvent(control, event);
    EXPECT_EQ(TakeLog(), c.expected);
  }
}

// --- What the callback changes ------------------------------------------------------------------

TEST_F(HookEngineTest, HandledAndResultComeBackFromTheCallback) {
  struct Case {
    const char* what;
    std::function<void(HookWhen, bool& handled, EventResult& result)> act;
    EventResult result;
    Log expected;
  };
  const Log everything = {"before moved 5", "own 5", "after moved 5"};
  const Case cases[] = {
      {"untouched: the own handling's result", nullptr, EventResult::Default, everything},
      {"handled before: the own handling and the after call are skipped",
       [](HookWhen when, bool& handled, EventResult& result) {
         if (when == kBefore) {
           handled = true;
           result = EventResult{77};
         }
       },
       EventResult{77},
       {"before moved 5"}},
      {"a result set before without handled gives way to the own handling's",
       [](HookWhen when, bool&, EventResult& result) {
         if (when == kBefore) result = EventResult{77};
       },
       EventResult::Default, everything},
      {"a result set after is the event's",
       [](HookWhen when, bool&, EventResult& result) {
         if (when == kAfter) result = EventResult{99};
       },
       EventResult{99}, everything},
      {"handled after changes nothing",
       [](HookWhen when, bool& handled, EventResult&) {
         if (when == kAfter) handled = true;
       },
       EventResult::Default, everything},
  };
  ASSERT_TRUE(engine_.Hook(control_, callback_));
  engine_.WatchAll(control_, kBoth);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    callback_.act = [&](HookWhen when, const ControlEvent&, bool& handled, EventResult& result) {
      if (c.act) c.act(when, handled, result);
    };
    EXPECT_EQ(Send(Moved(5)), c.result);
    EXPECT_EQ(TakeLog(), c.expected);
  }
  EXPECT_TRUE(TakeReports().empty());
}

// --- When an unhook takes effect ----------------------------------------------------------------

TEST_F(HookEngineTest, AnUnhookInsideAnEventTakesEffectOnceNoOwnHandlingRuns) {
  struct Case {
    const char* what;
    // Sets up the callback and the control for one event, Moved(1).
    std::function<void(HookEngineTest& test)> arrange;
    Log expected;
  };
  const auto hooks = [](HookEngineTest& test) {
    return "hooks " + std::to_string(test.sim_.HookCount(test.control_));
  };
  const Case cases[] = {
      {"from the before call: the own handling runs with the hook still in place, the after "
       "call is skipped",
       [&](HookEngineTest& t) {
         t.callback_.act = [&t](HookWhen when, const ControlEvent&, bool&, EventResult&) {
           if (when == kBefore) t.engine_.Unhook(t.control_);
         };
         t.control_.onOwnMove = [&t, hooks](int) { t.log_.push_back(hooks(t)); };
       },
       {"before moved 1", "own 1", "hooks 1"}},
      {"from the after call: the hook goes when the event ends",
       [&](HookEngineTest& t) {
         t.callback_.act = [&t, hooks](HookWhen when, const ControlEvent&, bool&, EventResult&) {
           if (when == kAfter) {
             t.engine_.Unhook(t.control_);
             t.log_.push_back(hooks(t));
           }
         };
       },
       {"before moved 1", "own 1", "after moved 1", "hooks 1"}},
      {"from a nested event: the hook stays until the outermost own handling returns",
       [&](HookEngineTest& t) {
         t.callback_.act = [&t](HookWhen when, const ControlEvent& event, bool&, EventResult&) {
           if (when == kBefore && event.x == 2) t.engine_.Unhook(t.control_);
         };
         t.control_.onOwnMove = [&t, hooks](int x) {
           if (x != 1) return;
           t.Send(Moved(2));
           t.log_.push_back(hooks(t));
         };
       },
       // After the unhook the tables are empty: not even the outer after call comes.
       {"before moved 1", "own 1", "before moved 2", "own 2", "hooks 1"}},
      {"a nested event may release the hook while the outer callback still runs",
       [&](HookEngineTest& t) {
         t.callback_.act = [&t, hooks](HookWhen when, const ControlEvent& event, bool&,
                                       EventResult&) {
           if (when != kBefore || event.x != 1) return;
           t.engine_.Unhook(t.control_);
           t.Send(Moved(2));
           t.log_.push_back(hooks(t));
         };
       },
       {"before moved 1", "own 2", "hooks 0", "own 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(engine_.Hook(control_, callback_));
    engine_.WatchAll(control_, kBoth);
    c.arrange(*this);
    Send(Moved(1));
    EXPECT_EQ(TakeLog(), c.expected);
    EXPECT_EQ(sim_.HookCount(control_), 0);
    EXPECT_EQ(engine_.HookedControls(), std::vector<const forms::UserControl*>{});
    callback_.act = nullptr;
    control_.onOwnMove = nullptr;
    Send(Moved(3));
    EXPECT_EQ(TakeLog(), Log{"own 3"});
    EXPECT_TRUE(TakeReports().empty());
  }
}

TEST_F(HookEngineTest, AnUnhookOutsideAnyEventTakesTheHookOutAtOnce) {
  ASSERT_TRUE(engine_.Hook(control_, callback_));
  EXPECT_EQ(sim_.HookCount(control_), 1);
  engine_.Unhook(control_);
  EXPECT_EQ(sim_.HookCount(control_), 0);
  EXPECT_TRUE(TakeReports().empty());
}

// --- Hooking ------------------------------------------------------------------------------------

TEST_F(HookEngineTest, ASecondHookOfAControlIsRefusedAndTheFirstKeepsWorking) {
  Recorder other(log_, "other ");
  ASSERT_TRUE(engine_.Hook(control_, callback_));
  EXPECT_FALSE(engine_.Hook(control_, other));
  EXPECT_EQ(TakeReports(),
            (std::vector<Report>{{"sc_Subclass", "Window handle is already subclassed"}}));
  EXPECT_EQ(engine_.HookedControls(), std::vector<const forms::UserControl*>{&control_});
  EXPECT_EQ(sim_.HookCount(control_), 1);

  engine_.Watch(control_, ControlEventKind::PointerMoved, kAfter);
  Send(Moved(1));
  EXPECT_EQ(TakeLog(), (Log{"own 1", "after moved 1"}));
}

TEST_F(HookEngineTest, EachReasonADesktopGivesForNotHookingHasItsReport) {
  struct Case {
    const char* what;
    forms::HookResult answer;
    Report report;
    // What the routines say afterwards: whether the engine counts as started.
    bool started;
  };
  const Case cases[] = {
      {"no such window",
       {forms::HookStatus::NoSuchWindow, 0},
       {"sc_Subclass", "Invalid window handle"},
       false},
      {"a window of another process",
       {forms::HookStatus::ForeignWindow, 0},
       {"sc_Subclass", "Window handle belongs to another process"},
       false},
      {"refused",
       {forms::HookStatus::Refused, 1400},
       {"sc_Subclass", "SetWindowLong failed, error #1400"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RefusingDesktop desktop(c.answer);
    forms::SetPlatform(&desktop);
    {
      forms::Form host("host");
      TestControl control(host, log_);
      HookEngine engine("SkinButton");
      EXPECT_FALSE(engine.Hook(control, callback_));
      EXPECT_EQ(TakeReportsOf(desktop), std::vector<Report>{c.report});
      engine.Watch(control, ControlEventKind::PointerMoved, kAfter);
      const Report watchReport{"zMap_hWnd", c.started ? "Window handle isn't subclassed"
                                                      : "Subclassing hasn't been started"};
      EXPECT_EQ(TakeReportsOf(desktop), std::vector<Report>{watchReport});
      EXPECT_EQ(engine.HookedControls().has_value(), c.started);
    }
    forms::SetPlatform(&sim_);
  }
}

TEST_F(HookEngineTest, AControlWhoseWindowHasEndedCannotBeHooked) {
  control_.Terminate();
  EXPECT_FALSE(engine_.Hook(control_, callback_));
  EXPECT_EQ(TakeReports(), (std::vector<Report>{{"sc_Subclass", "Invalid window handle"}}));
  EXPECT_FALSE(engine_.HookedControls().has_value());
}

TEST_F(HookEngineTest, RoutinesOnControlsThatAreNotHookedReport) {
  struct Case {
    const char* what;
    std::function<void(HookEngineTest& test)> arrange;
    std::function<void(HookEngineTest& test)> act;
    std::vector<Report> reports;
  };
  const auto hookAnother = [](HookEngineTest& t) {
    t.other_ = std::make_unique<TestControl>(t.host_, t.log_);
    ASSERT_TRUE(t.engine_.Hook(*t.other_, t.callback_));
  };
  const auto unhookAll = [](HookEngineTest& t) {
    ASSERT_TRUE(t.engine_.Hook(t.control_, t.callback_));
    t.engine_.UnhookAll();
  };
  const auto nothing = [](HookEngineTest&) {};
  const Report notStarted{"zMap_hWnd", "Subclassing hasn't been started"};
  const Report notHooked{"zMap_hWnd", "Window handle isn't subclassed"};
  const Case cases[] = {
      {"unhook before any hook",
       nothing,
       [](HookEngineTest& t) { t.engine_.Unhook(t.control_); },
       {{"sc_UnSubclass", "Window handle isn't subclassed"}}},
      {"the table routines before any hook",
       nothing,
       [](HookEngineTest& t) {
         t.engine_.Watch(t.control_, ControlEventKind::PointerMoved, kAfter);
         t.engine_.Unwatch(t.control_, ControlEventKind::PointerMoved, kAfter);
         t.engine_.WatchAll(t.control_, kBoth);
         t.engine_.UnwatchAll(t.control_, kBoth);
       },
       {notStarted, notStarted, notStarted, notStarted}},
      {"unhook of one control while another is hooked: reported once, by the look-up",
       hookAnother,
       [](HookEngineTest& t) { t.engine_.Unhook(t.control_); },
       {notHooked}},
      {"the table routines while another is hooked",
       hookAnother,
       [](HookEngineTest& t) {
         t.engine_.Watch(t.control_, ControlEventKind::PointerMoved, kAfter);
         t.engine_.UnwatchAll(t.control_, kAfter);
       },
       {notHooked, notHooked}},
      {"unhook after unhooking everything",
       unhookAll,
       [](HookEngineTest& t) { t.engine_.Unhook(t.control_); },
       {{"sc_UnSubclass", "Window handle isn't subclassed"}}},
      {"a watch after unhooking everything",
       unhookAll,
       [](HookEngineTest& t) {
         t.engine_.Watch(t.control_, ControlEventKind::PointerLeft, kBefore);
       },
       {notStarted}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange(*this);
    EXPECT_TRUE(TakeReports().empty());
    c.act(*this);
    EXPECT_EQ(TakeReports(), c.reports);
    engine_.UnhookAll();
    other_.reset();
  }
}

// --- Letting go ---------------------------------------------------------------------------------

TEST_F(HookEngineTest, UnhookAllLetsGoOfEveryControl) {
  TestControl second(host_, log_);
  TestControl third(host_, log_);
  for (TestControl* control : {&control_, &second, &third}) {
    ASSERT_TRUE(engine_.Hook(*control, callback_));
    engine_.WatchAll(*control, kBoth);
  }
  engine_.UnhookAll();
  EXPECT_FALSE(engine_.HookedControls().has_value());
  for (TestControl* control : {&control_, &second, &third}) {
    EXPECT_EQ(sim_.HookCount(*control), 0);
    sim_.SendEvent(*control, Moved(1));
  }
  EXPECT_EQ(TakeLog(), (Log{"own 1", "own 1", "own 1"}));
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(HookEngineTest, AnEngineThatGoesAwayUnhooksItsControls) {
  auto engine = std::make_unique<HookEngine>("SkinButton");
  ASSERT_TRUE(engine->Hook(control_, callback_));
  engine->WatchAll(control_, kBoth);
  engine.reset();
  EXPECT_EQ(sim_.HookCount(control_), 0);
  Send(Moved(1));
  EXPECT_EQ(TakeLog(), Log{"own 1"});
}

TEST_F(HookEngineTest, AControlWhoseWindowEndsWhileHookedIsLeftAloneWithoutReports) {
  ASSERT_TRUE(engine_.Hook(control_, callback_));
  engine_.WatchAll(control_, kBoth);
  control_.Terminate();
  EXPECT_EQ(sim_.HookCount(control_), 0);
  // The engine still knows the control, but its routines find nothing left to act on.
  EXPECT_EQ(engine_.HookedControls(), std::vector<const forms::UserControl*>{&control_});
  engine_.Watch(control_, ControlEventKind::PointerMoved, kAfter);
  engine_.Unwatch(control_, ControlEventKind::PointerLeft, kBefore);
  EXPECT_TRUE(TakeReports().empty());
  // Hooking it again is hooking a window that is gone.
  EXPECT_FALSE(engine_.Hook(control_, callback_));
  EXPECT_EQ(TakeReports(), (std::vector<Report>{{"sc_Subclass", "Invalid window handle"}}));
  engine_.UnhookAll();
  EXPECT_TRUE(TakeReports().empty());
  EXPECT_FALSE(engine_.HookedControls().has_value());
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(HookEngineTest, AWindowThatEndsInsideItsOwnEventFinishesTheEventSafely) {
  ASSERT_TRUE(engine_.Hook(control_, callback_));
  engine_.WatchAll(control_, kBoth);
  callback_.act = [&](HookWhen when, const ControlEvent&, bool&, EventResult&) {
    if (when == kBefore) control_.Terminate();
  };
  Send(Moved(1));
  // A terminated control handles nothing itself, and the hook has gone with the window.
  EXPECT_EQ(TakeLog(), Log{"before moved 1"});
  EXPECT_EQ(sim_.HookCount(control_), 0);
  engine_.Unhook(control_);
  EXPECT_TRUE(TakeReports().empty());
}

// --- Several engines on one control -------------------------------------------------------------

TEST_F(HookEngineTest, TheNewestHookOfAControlIsAskedFirst) {
  Recorder newer(log_, "newer ");
  HookEngine newerEngine("SkinButton");
  ASSERT_TRUE(engine_.Hook(control_, callback_));
  ASSERT_TRUE(newerEngine.Hook(control_, newer));
  engine_.WatchAll(control_, kBoth);
  newerEngine.WatchAll(control_, kBoth);
  Send(Moved(1));
  EXPECT_EQ(TakeLog(), (Log{"newer before moved 1", "before moved 1", "own 1", "after moved 1",
                            "newer after moved 1"}));
  // What the newer hook handles itself never reaches the older one.
  newer.act = [](HookWhen when, const ControlEvent&, bool& handled, EventResult&) {
    handled = when == kBefore;
  };
  Send(Moved(2));
  EXPECT_EQ(TakeLog(), Log{"newer before moved 2"});
  // Taking the older one out inside the newer one's call leaves the newer one working.
  newer.act = [&](HookWhen when, const ControlEvent&, bool&, EventResult&) {
    if (when == kBefore) engine_.Unhook(control_);
  };
  Send(Moved(3));
  EXPECT_EQ(TakeLog(), (Log{"newer before moved 3", "own 3", "newer after moved 3"}));
  EXPECT_EQ(sim_.HookCount(control_), 1);
  EXPECT_TRUE(TakeReports().empty());
}

}  // namespace
