#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/MessageWindow.h"
#include "forms/Runtime.h"
#include "platform/sim/SimPlatform.h"
#include "skinbutton/HookEngine.h"

namespace {

using forms::WindowHandle;
using skinbutton::ALL_MESSAGES;
using skinbutton::HookAfter;
using skinbutton::HookBefore;
using skinbutton::HookEngine;
using skinbutton::HookOwner;

const std::string kOverflow =
    "Message table overflow. Either increase the value of Const MSG_ENTRIES or use ALL_MESSAGES "
    "instead of specific message values";

std::string Hex(std::int32_t message) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(message));
  return text;
}

// A window whose own procedure notes each message and answers 0x1000 + the message number.
class TestWindow final : public forms::WindowProcedure {
 public:
  explicit TestWindow(std::vector<std::string>& log)
      : log_(log), window_(std::make_unique<forms::MessageWindow>(*this)) {}

  WindowHandle Handle() const { return handle_; }
  forms::ProcedureId OwnProcedure() const { return ownProcedure_; }
  bool RunsOwnProcedure() const { return forms::GetWindowProcedure(handle_) == ownProcedure_; }
  void Destroy() { window_.reset(); }
  forms::MessageResult Send(std::int32_t message) {
    return forms::SendMessage(handle_, message, 0, 0);
  }

  // Runs inside the procedure, after the note.
  std::function<void(std::int32_t message)> onMessage;

  forms::MessageResult WindowProc(WindowHandle /*window*/, std::int32_t message,
                                  std::int32_t /*wParam*/, std::int32_t /*lParam*/) override {
    log_.push_back("proc " + Hex(message));
    if (onMessage) onMessage(message);
    return 0x1000 + message;
  }

 private:
  std::vector<std::string>& log_;
  std::unique_ptr<forms::MessageWindow> window_;
  WindowHandle handle_ = window_->Handle();
  forms::ProcedureId ownProcedure_ = window_->OwnProcedure();
};

// An owner with three callbacks; ordinal 1 is Third.
class Recorder final : public HookOwner {
 public:
  explicit Recorder(std::vector<std::string>& log, std::string name = "")
      : log_(log), name_(std::move(name)) {}

  // Runs inside every callback, after the note.
  std::function<void(bool before, bool& handled, std::int32_t& result, std::int32_t message,
                     std::int32_t& userValue)>
      act;

  std::span<const Callback> HookCallbacks() const override {
    static constexpr std::array<Callback, 3> kCallbacks = {&Recorder::First, &Recorder::Second,
                                                           &Recorder::Third};
    return kCallbacks;
  }

 private:
  void Note(const char* which, bool before, bool& handled, std::int32_t& result,
            std::int32_t message, std::int32_t& userValue) {
    log_.push_back(name_ + which + (before ? " before " : " after ") + Hex(message));
    if (act) act(before, handled, result, message, userValue);
  }
  static void First(HookOwner& owner, bool before, bool& handled, std::int32_t& result,
                    WindowHandle, std::int32_t message, std::int32_t, std::int32_t,
                    std::int32_t& userValue) {
    static_cast<Recorder&>(owner).Note("First", before, handled, result, message, userValue);
  }
  static void Second(HookOwner& owner, bool before, bool& handled, std::int32_t& result,
                     WindowHandle, std::int32_t message, std::int32_t, std::int32_t,
                     std::int32_t& userValue) {
    static_cast<Recorder&>(owner).Note("Second", before, handled, result, message, userValue);
  }
  static void Third(HookOwner& owner, bool before, bool& handled, std::int32_t& result,
                    WindowHandle, std::int32_t message, std::int32_t, std::int32_t,
                    std::int32_t& userValue) {
    static_cast<Recorder&>(owner).Note("Third", before, handled, result, message, userValue);
  }

  std::vector<std::string>& log_;
  std::string name_;
};

struct PlatformInstall {
  explicit PlatformInstall(forms::Platform& platform) { forms::SetPlatform(&platform); }
  ~PlatformInstall() { forms::SetPlatform(nullptr); }
};

class HookEngineTest : public ::testing::Test {
 protected:
  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  // The one report since the last check: its box and its event-log line.
  void ExpectReport(const std::string& routine, const std::string& message) {
    ASSERT_EQ(sim_.MessageBoxes().size(), 1u) << "expected a report of " << routine;
    EXPECT_EQ(sim_.MessageBoxes()[0].text, message + ".");
    EXPECT_EQ(sim_.MessageBoxes()[0].title, "Error in SkinButton." + routine);
    EXPECT_EQ(sim_.MessageBoxes()[0].kind, forms::MessageBoxKind::Warning);
    ASSERT_EQ(sim_.ErrorEvents().size(), 1u);
    EXPECT_EQ(sim_.ErrorEvents()[0], "SkinButton." + routine + ": " + message);
    sim_.ClearMessageBoxes();
    sim_.ClearEventLog();
  }
  void ExpectNoReport() {
    EXPECT_TRUE(sim_.MessageBoxes().empty())
        << "unexpected report: " << sim_.MessageBoxes()[0].title << " "
        << sim_.MessageBoxes()[0].text;
    sim_.ClearMessageBoxes();
  }

  sim::SimPlatform sim_;
  PlatformInstall install_{sim_};
  std::vector<std::string> log_;
  Recorder owner_{log_};
  HookEngine engine_{owner_, "SkinButton"};
  TestWindow window_{log_};
};

TEST_F(HookEngineTest, CallsBackAroundThePreviousProcedureForWatchedMessages) {
  ASSERT_TRUE(engine_.sc_Subclass(window_.Handle()));
  engine_.sc_WatchMsg(window_.Handle(), 0x200, HookAfter);
  engine_.sc_WatchMsg(window_.Handle(), 0x201, HookBefore);
  engine_.sc_WatchMsg(window_.Handle(), 0x202, HookBefore | HookAfter);
  ExpectNoReport();

  EXPECT_EQ(window_.Send(0x200), 0x1200);
  EXPECT_EQ(window_.Send(0x201), 0x1201);
  EXPECT_EQ(window_.Send(0x202), 0x1202);
  EXPECT_EQ(window_.Send(0x203), 0x1203);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                           "proc 200",
                           "Third after 200",  //
                           "Third before 201",
                           "proc 201",  //
                           "Third before 202",
                           "proc 202",
                           "Third after 202",  //
                           "proc 203",
                       }));
}

TEST_F(HookEngineTest, CallbackArgumentsFlowBackToTheRelay) {
  ASSERT_TRUE(engine_.sc_Subclass(window_.Handle(), 7));
  engine_.sc_WatchMsg(window_.Handle(), 0x200, HookAfter);
  std::vector<std::int32_t> seen;
  owner_.act = [&](bool, bool&, std::int32_t& result, std::int32_t, std::int32_t& userValue) {
    seen.push_back(userValue);
    userValue += 1;
    result = 99;
  };
  EXPECT_EQ(window_.Send(0x200), 99);
  EXPECT_EQ(window_.Send(0x200), 99);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{7, 8}));
  EXPECT_EQ(engine_.sc_UserValue(window_.Handle()), 9);
  engine_.sc_UserValue(window_.Handle(), 40);
  EXPECT_EQ(engine_.sc_UserValue(window_.Handle()), 40);
  // The previous procedure directly: no callbacks.
  TakeLog();
  EXPECT_EQ(engine_.sc_CallPrevious(window_.Handle(), 0x200, 0, 0), 0x1200);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"proc 200"});
  ExpectNoReport();
}

TEST_F(HookEngineTest, OrdinalOneIsTheOwnersLastCallback) {
  struct Case {
    int ordinal;
    const char* callback;  // nullptr: not found
  };
  const Case cases[] = {{1, "Third"}, {2, "Second"}, {3, "First"}, {0, nullptr}, {4, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ordinal);
    HookEngine engine(owner_, "SkinButton");
    TestWindow window(log_);
    const bool hooked = engine.sc_Subclass(window.Handle(), 0, c.ordinal);
    if (c.callback == nullptr) {
      EXPECT_FALSE(hooked);
      ExpectReport("sc_Subclass", "Callback method not found");
      EXPECT_FALSE(engine.HookedWindows().has_value());
      continue;
    }
    ASSERT_TRUE(hooked);
    engine.sc_WatchMsg(window.Handle(), 0x10, HookBefore);
    TakeLog();
    window.Send(0x10);
    EXPECT_EQ(TakeLog()[0], std::string(c.callback) + " before 10");
  }
}

TEST_F(HookEngineTest, AnotherOwnerCanBeCalledBack) {
  Recorder other(log_, "other.");
  ASSERT_TRUE(engine_.sc_Subclass(window_.Handle(), 0, 3, &other));
  engine_.sc_WatchMsg(window_.Handle(), 0x10, HookAfter);
  window_.Send(0x10);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"proc 10", "other.First after 10"}));
}

TEST_F(HookEngineTest, RefusesWindowsItCannotHook) {
  constexpr WindowHandle kForeign = 0x7FFF0000;
  sim_.AddForeignWindow(kForeign, sim::SimPlatform::kProcessId + 1);
  struct Case {
    WindowHandle window;
    const char* message;
  };
  const Case cases[] = {
      {0, "Invalid window handle"},
      {0x7FFF0004, "Invalid window handle"},
      {kForeign, "Window handle belongs to another process"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    EXPECT_FALSE(engine_.sc_Subclass(c.window));
    ExpectReport("sc_Subclass", c.message);
  }
  // Nothing got as far as starting the map.
  EXPECT_FALSE(engine_.HookedWindows().has_value());
}

TEST_F(HookEngineTest, SecondHookOfAWindowIsRefusedAndTheFirstKeepsWorking) {
  ASSERT_TRUE(engine_.sc_Subclass(window_.Handle()));
  EXPECT_FALSE(engine_.sc_Subclass(window_.Handle()));
  ExpectReport("sc_Subclass", "Window handle is already subclassed");
  EXPECT_EQ(engine_.HookedWindows(), std::vector<WindowHandle>{window_.Handle()});

  engine_.sc_WatchMsg(window_.Handle(), 0x200, HookAfter);
  window_.Send(0x200);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"proc 200", "Third after 200"}));
}

TEST_F(HookEngineTest, TableHoldsThirtyTwoMessagesAndFreedPlacesDoNotReturnTheCount) {
  ASSERT_TRUE(engine_.sc_Subclass(window_.Handle()));
  const WindowHandle w = window_.Handle();
  for (std::int32_t m = 0x400; m < 0x400 + skinbutton::MSG_ENTRIES; ++m) {
    engine_.sc_WatchMsg(w, m, HookAfter);
  }
  ExpectNoReport();
  engine_.sc_WatchMsg(w, 0x500, HookAfter);
  ExpectReport("zAddMsg", kOverflow);

  // A removal leaves the count at 32: every later add overflows, whatever the message.
  engine_.sc_UnwatchMsg(w, 0x405, HookAfter);
  ExpectNoReport();
  for (std::int32_t m : {0x405, 0x406, 0x600}) {
    SCOPED_TRACE(m);
    engine_.sc_WatchMsg(w, m, HookAfter);
    ExpectReport("zAddMsg", kOverflow);
  }
  window_.Send(0x405);
  window_.Send(0x41F);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"proc 405", "proc 41F", "Third after 41F"}));

  // The other table is a table of its own.
  engine_.sc_WatchMsg(w, 0x405, HookBefore);
  ExpectNoReport();
}

TEST_F(HookEngineTest, AddAfterRemovalFillsTheFirstFreedPlace) {
  ASSERT_TRUE(engine_.sc_Subclass(window_.Handle()));
  const WindowHandle w = window_.Handle();
  for (std::int32_t m = 0x400; m < 0x400 + 31; ++m) engine_.sc_WatchMsg(w, m, HookBefore);
  engine_.sc_UnwatchMsg(w, 0x403, HookBefore);
  engine_.sc_UnwatchMsg(w, 0x408, HookBefore);
  // Two fill the freed places and an add of a message already there changes nothing: the count
  // stays 31. The next add is the 32nd entry, the one after it overflows.
  engine_.sc_WatchMsg(w, 0x700, HookBefore);
  engine_.sc_WatchMsg(w, 0x701, HookBefore);
  engine_.sc_WatchMsg(w, 0x411, HookBefore);
  engine_.sc_WatchMsg(w, 0x702, HookBefore);
  ExpectNoReport();
  engine_.sc_WatchMsg(w, 0x703, HookBefore);
  ExpectReport("zAddMsg", kOverflow);
  for (std::int32_t m : {0x700, 0x701, 0x702, 0x403}) {
    window_.Send(m);
  }
  EXPECT_EQ(TakeLog(),
            (std::vector<std::string>{"Third before 700", "proc 700", "Third before 701",
                                      "proc 701", "Third before 702", "proc 702", "proc 403"}));
}

TEST_F(HookEngineTest, RemovingAMessageThatIsNotThereIsReported) {
  ASSERT_TRUE(engine_.sc_Subclass(window_.Handle()));
  engine_.sc_UnwatchMsg(window_.Handle(), 0x200, HookAfter);
  ExpectReport("zDelMsg", "Message &H200 not found in table");
  engine_.sc_WatchMsg(window_.Handle(), 0x2A3, HookBefore);
  engine_.sc_UnwatchMsg(window_.Handle(), 0x2A3, HookBefore | HookAfter);
  ExpectReport("zDelMsg", "Message &H2A3 not found in table");
}

TEST_F(HookEngineTest, AllMessagesBeforeWithHandledSkipsThePreviousProcedureAndTheAfterCall) {
  ASSERT_TRUE(engine_.sc_Subclass(window_.Handle()));
  engine_.sc_WatchMsg(window_.Handle(), ALL_MESSAGES, HookBefore | HookAfter);
  owner_.act = [](bool before, bool& handled, std::int32_t& result, std::int32_t message,
                  std::int32_t&) {
    if (before && message == 0x10) {
      handled = true;
      result = 77;
    }
  };
  EXPECT_EQ(window_.Send(0x10), 77);
  EXPECT_EQ(window_.Send(0x11), 0x1011);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Third before 10",  //
                                                 "Third before 11", "proc 11", "Third after 11"}));
}

TEST_F(HookEngineTest, AMessageAddedToAnEveryMessageTableLeavesOnlyThatMessage) {
  ASSERT_TRUE(engine_.sc_Subclass(window_.Handle()));
  engine_.sc_WatchMsg(window_.Handle(), ALL_MESSAGES, HookAfter);
  engine_.sc_WatchMsg(window_.Handle(), 0x20, HookAfter);
  window_.Send(0x10);
  window_.Send(0x20);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"proc 10", "proc 20", "Third after 20"}));
  // Removing every message empties the table.
  engine_.sc_UnwatchMsg(window_.Handle(), ALL_MESSAGES, HookAfter);
  window_.Send(0x20);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"proc 20"});
  ExpectNoReport();
}

TEST_F(HookEngineTest, UnhookInsideTheBeforeCallbackReleasesWhenThePreviousProcedureReturns) {
  const WindowHandle w = window_.Handle();
  ASSERT_TRUE(engine_.sc_Subclass(w));
  engine_.sc_WatchMsg(w, 0x200, HookBefore | HookAfter);
  owner_.act = [&](bool before, bool&, std::int32_t&, std::int32_t, std::int32_t&) {
    if (before) engine_.sc_UnSubclass(w);
  };
  bool relayStillInPlace = false;
  window_.onMessage = [&](std::int32_t) { relayStillInPlace = !window_.RunsOwnProcedure(); };

  EXPECT_EQ(window_.Send(0x200), 0x1200);
  EXPECT_TRUE(relayStillInPlace);
  EXPECT_TRUE(window_.RunsOwnProcedure());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Third before 200", "proc 200"}));
  EXPECT_EQ(engine_.HookedWindows(), std::vector<WindowHandle>{});
  window_.Send(0x200);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"proc 200"});
  ExpectNoReport();
}

TEST_F(HookEngineTest, UnhookInsideTheAfterCallbackReleasesDuringTheNextMessage) {
  const WindowHandle w = window_.Handle();
  ASSERT_TRUE(engine_.sc_Subclass(w));
  engine_.sc_WatchMsg(w, 0x200, HookAfter);
  owner_.act = [&](bool, bool&, std::int32_t&, std::int32_t, std::int32_t&) {
    engine_.sc_UnSubclass(w);
  };
  EXPECT_EQ(window_.Send(0x200), 0x1200);
  EXPECT_FALSE(window_.RunsOwnProcedure());
  EXPECT_EQ(window_.Send(0x201), 0x1201);
  EXPECT_TRUE(window_.RunsOwnProcedure());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"proc 200", "Third after 200", "proc 201"}));
  ExpectNoReport();
}

TEST_F(HookEngineTest, NestedMessagesKeepTheRelayUntilTheOutermostCallReturns) {
  const WindowHandle w = window_.Handle();
  ASSERT_TRUE(engine_.sc_Subclass(w));
  engine_.sc_WatchMsg(w, ALL_MESSAGES, HookBefore | HookAfter);
  // Handling 0x300 sends 0x301 to the same window; its callback unhooks.
  window_.onMessage = [&](std::int32_t message) {
    if (message == 0x300) {
      window_.Send(0x301);
      log_.push_back(window_.RunsOwnProcedure() ? "own after nested" : "relay after nested");
    }
  };
  owner_.act = [&](bool before, bool&, std::int32_t&, std::int32_t message, std::int32_t&) {
    if (before && message == 0x301) engine_.sc_UnSubclass(w);
  };
  EXPECT_EQ(window_.Send(0x300), 0x1300);
  EXPECT_TRUE(window_.RunsOwnProcedure());
  // After the unhook the tables are empty: no further callbacks, not even the outer after call.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Third before 300", "proc 300", "Third before 301",
                                                 "proc 301", "relay after nested"}));
  ExpectNoReport();
}

TEST_F(HookEngineTest, ReleaseByANestedMessageWhileTheOuterCallbackRunsIsSafe) {
  const WindowHandle w = window_.Handle();
  ASSERT_TRUE(engine_.sc_Subclass(w));
  engine_.sc_WatchMsg(w, 0x200, HookBefore | HookAfter);
  // Inside the before call: unhook, then a message whose return releases the relay while the
  // outer relay call is still in the callback. The outer call must go on safely.
  owner_.act = [&](bool before, bool&, std::int32_t&, std::int32_t message, std::int32_t&) {
    if (before && message == 0x200) {
      engine_.sc_UnSubclass(w);
      window_.Send(0x201);
    }
  };
  EXPECT_EQ(window_.Send(0x200), 0x1200);
  EXPECT_TRUE(window_.RunsOwnProcedure());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Third before 200", "proc 201", "proc 200"}));
  window_.Send(0x202);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"proc 202"});
}

TEST_F(HookEngineTest, UnhookAllLetsGoOfEveryWindow) {
  TestWindow second(log_);
  TestWindow third(log_);
  for (const TestWindow* window : {&window_, &second, &third}) {
    ASSERT_TRUE(engine_.sc_Subclass(window->Handle()));
    engine_.sc_WatchMsg(window->Handle(), 0x200, HookAfter);
  }
  engine_.sc_UnSubclassAll();
  EXPECT_FALSE(engine_.HookedWindows().has_value());
  for (TestWindow* window : {&window_, &second, &third}) {
    window->Send(0x200);
    EXPECT_TRUE(window->RunsOwnProcedure());
  }
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"proc 200", "proc 200", "proc 200"}));
  ExpectNoReport();
  // With the map gone, unhooking is refused by sc_UnSubclass itself.
  engine_.sc_UnSubclass(window_.Handle());
  ExpectReport("sc_UnSubclass", "Window handle isn't subclassed");
}

TEST_F(HookEngineTest, RoutinesOnWindowsThatAreNotHookedReport) {
  const WindowHandle w = window_.Handle();
  engine_.sc_UnSubclass(w);
  ExpectReport("sc_UnSubclass", "Window handle isn't subclassed");
  engine_.sc_WatchMsg(w, 0x200, HookAfter);
  ExpectReport("zMap_hWnd", "Subclassing hasn't been started");
  EXPECT_EQ(engine_.sc_CallPrevious(w, 0x200, 0, 0), 0);
  ExpectReport("zMap_hWnd", "Subclassing hasn't been started");

  TestWindow other(log_);
  ASSERT_TRUE(engine_.sc_Subclass(other.Handle()));
  // The missing key is reported once, by the lookup; there is then nothing to remove.
  engine_.sc_UnSubclass(w);
  ExpectReport("zMap_hWnd", "Window handle isn't subclassed");
  EXPECT_EQ(engine_.sc_UserValue(w), 0);
  ExpectReport("zMap_hWnd", "Window handle isn't subclassed");
  EXPECT_EQ(engine_.HookedWindows(), std::vector<WindowHandle>{other.Handle()});
}

TEST_F(HookEngineTest, AFailedInstallLeavesNoKeyForTheFreedBlock) {
  auto doomed = std::make_unique<TestWindow>(log_);
  const WindowHandle w = doomed->Handle();
  bool hooked = true;
  // A window in its final message takes no new procedure.
  doomed->onMessage = [&](std::int32_t message) {
    if (message == forms::kWmNcDestroy) hooked = engine_.sc_Subclass(w);
  };
  doomed->Destroy();
  EXPECT_FALSE(hooked);
  ExpectReport("sc_Subclass", "SetWindowLong failed, error #1400");
  EXPECT_EQ(engine_.HookedWindows(), std::vector<WindowHandle>{});
  // Later routines find no key, so they never look at the freed block.
  engine_.sc_WatchMsg(w, 0x200, HookAfter);
  ExpectReport("zMap_hWnd", "Window handle isn't subclassed");
  engine_.sc_UnSubclassAll();
  ExpectNoReport();
}

TEST_F(HookEngineTest, AWindowDestroyedWhileHookedReleasesItsBlock) {
  auto doomed = std::make_unique<TestWindow>(log_);
  const WindowHandle w = doomed->Handle();
  ASSERT_TRUE(engine_.sc_Subclass(w, 5));
  engine_.sc_WatchMsg(w, ALL_MESSAGES, HookAfter);
  doomed->Destroy();
  // The destroy message is seen; the last one releases the block before its after call.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"proc 2", "Third after 2", "proc 82"}));
  EXPECT_FALSE(forms::IsWindow(w));
  // The key remains but names an invalid block: the routines stop without looking into it.
  EXPECT_EQ(engine_.HookedWindows(), std::vector<WindowHandle>{w});
  engine_.sc_WatchMsg(w, 0x200, HookAfter);
  EXPECT_EQ(engine_.sc_UserValue(w), 0);
  EXPECT_EQ(engine_.sc_CallPrevious(w, 0x200, 0, 0), 0);
  engine_.sc_UnSubclassAll();
  ExpectNoReport();
  EXPECT_FALSE(engine_.HookedWindows().has_value());
}

TEST_F(HookEngineTest, AnEngineThatGoesAwayUnhooksItsWindows) {
  auto engine = std::make_unique<HookEngine>(owner_, "SkinButton");
  ASSERT_TRUE(engine->sc_Subclass(window_.Handle()));
  engine->sc_WatchMsg(window_.Handle(), ALL_MESSAGES, HookBefore | HookAfter);
  engine.reset();
  window_.Send(0x10);
  EXPECT_TRUE(window_.RunsOwnProcedure());
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"proc 10"});
}

}  // namespace
