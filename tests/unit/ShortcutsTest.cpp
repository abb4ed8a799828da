// The global shortcuts: held only while a timer runs with the option on, each running its tray
// command, and one warning for the chords another program holds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TrayFixture.h"
#include "settings/Options.h"
#include "tray/Shortcuts.h"

namespace {

using forms::KeyChord;
using tray::kHideKeys;
using tray::kPauseKeys;
using tray::kStopKeys;

const std::set<KeyChord> kAllKeys = {kPauseKeys, kHideKeys, kStopKeys, tray::kAddMinuteKeys,
                                     tray::kTakeMinuteKeys};
const std::set<KeyChord> kNoKeys;
// The minute keys, held when the letters are taken by others.
const std::set<KeyChord> kMinuteKeys = {tray::kAddMinuteKeys, tray::kTakeMinuteKeys};

class ShortcutsTest : public TrayTest {
 protected:
  // A fresh program with `options` in its settings file, running the timer of `c`.
  void Restart(const TimerCase& c, const std::string& options = "快捷键=1\n") {
    TearDown();
    SetUp();
    WriteSettings("[配置]\n" + options);
    StartProgram();
    Start(c);
  }
  void Start(const TimerCase& c) {
    if (c.countdown) {
      StartCountdown("10");
    } else {
      StartCountUp();
    }
    ASSERT_NE(InUse(), nullptr);
  }
  // Stops the timer in use through its shortcut, answering the question with Yes.
  void StopWithKeys() {
    sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
    ASSERT_TRUE(sim_.PressGlobalKey(kStopKeys));
  }
  const std::set<KeyChord>& Grabbed() const { return sim_.GrabbedKeys(); }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> texts;
    for (const sim::MessageBoxCall& box : sim_.MessageBoxes()) {
      if (box.kind == forms::MessageBoxKind::Warning) texts.push_back(box.text);
    }
    return texts;
  }
};

TEST_F(ShortcutsTest, HeldOnlyWhileATimerRunsWithTheOptionOn) {
  for (const TimerCase& c : kTimerCases) {
    for (const char* options : {"快捷键=1\n", "", "快捷键=0\n"}) {
      SCOPED_TRACE(std::string(c.name) + " " + options);
      const bool on = std::string(options) == "快捷键=1\n";
      TearDown();
      SetUp();
      WriteSettings(std::string("[配置]\n") + options);
      StartProgram();
      EXPECT_EQ(Grabbed(), kNoKeys);  // the setup window alone holds nothing
      Start(c);
      EXPECT_EQ(Grabbed(), on ? kAllKeys : kNoKeys);
      EXPECT_EQ(sim_.PressGlobalKey(kPauseKeys), on);

      // Stop, answered No, keeps them; Yes gives them back.
      sim_.QueueAnswer(forms::MessageBoxAnswer::No);
      Choose("stopItem");
      EXPECT_EQ(Grabbed(), on ? kAllKeys : kNoKeys);
      sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
      Choose("stopItem");
      EXPECT_EQ(Grabbed(), kNoKeys);
      EXPECT_FALSE(sim_.PressGlobalKey(kPauseKeys));

      // A new start takes them again; the exit gives them back.
      Start(c);
      EXPECT_EQ(Grabbed(), on ? kAllKeys : kNoKeys);
      Choose("exitItem");
      EXPECT_TRUE(sim_.QuitRequested());
      EXPECT_EQ(Grabbed(), kNoKeys);
    }
  }
}

TEST_F(ShortcutsTest, PauseKeysPauseAndContinue) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    Restart(c);
    sim_.AdvanceBy(5000);
    ASSERT_TRUE(sim_.PressGlobalKey(kPauseKeys));
    EXPECT_FALSE(InUse()->tickTimer.Enabled());
    EXPECT_EQ(PauseCaption(), tray::kContinueCaption);
    sim_.AdvanceBy(30'000);
    EXPECT_EQ(Digits(), c.after5);

    ASSERT_TRUE(sim_.PressGlobalKey(kPauseKeys));
    EXPECT_EQ(PauseCaption(), tray::kPauseCaption);
    sim_.AdvanceBy(1000);
    EXPECT_EQ(Digits(), c.after6);
  }
}

TEST_F(ShortcutsTest, HideKeysHideAndShowTheDigits) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    Restart(c);
    ASSERT_TRUE(sim_.PressGlobalKey(kHideKeys));
    EXPECT_FALSE(InUse()->digits.Visible());
    EXPECT_EQ(HideCaption(), tray::kShowCaption);
    sim_.AdvanceBy(5000);
    EXPECT_EQ(Digits(), c.after5);  // counting goes on unseen

    ASSERT_TRUE(sim_.PressGlobalKey(kHideKeys));
    EXPECT_TRUE(InUse()->digits.Visible());
    EXPECT_EQ(HideCaption(), tray::kHideCaption);
  }
}

TEST_F(ShortcutsTest, KeysActOnWhatTheTimerShowsNotOnStaleCaptions) {
  // Paused and hidden through the keys, then stopped: the new timer ticks with its digits shown,
  // so the first press of each pauses and hides it.
  Restart(kTimerCases[0]);
  ASSERT_TRUE(sim_.PressGlobalKey(kPauseKeys));
  ASSERT_TRUE(sim_.PressGlobalKey(kHideKeys));
  StopWithKeys();
  StartCountdown("10");
  ASSERT_TRUE(sim_.PressGlobalKey(kPauseKeys));
  EXPECT_FALSE(InUse()->tickTimer.Enabled());
  ASSERT_TRUE(sim_.PressGlobalKey(kHideKeys));
  EXPECT_FALSE(InUse()->digits.Visible());

  // A countdown hides its digits at time-up: the first press shows them.
  StopWithKeys();
  StartCountdown("0");
  ASSERT_FALSE(InUse()->digits.Visible());
  ASSERT_TRUE(sim_.PressGlobalKey(kHideKeys));
  EXPECT_TRUE(InUse()->digits.Visible());
}

TEST_F(ShortcutsTest, StopKeysAskAndStopOnlyOnYes) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    Restart(c);
    sim_.ClearMessageBoxes();
    sim_.QueueAnswer(forms::MessageBoxAnswer::No);
    ASSERT_TRUE(sim_.PressGlobalKey(kStopKeys));
    ASSERT_EQ(sim_.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim_.MessageBoxes()[0].text, tray::kStopQuestion);
    EXPECT_EQ(sim_.MessageBoxes()[0].kind, forms::MessageBoxKind::Question);
    EXPECT_NE(InUse(), nullptr);
    EXPECT_FALSE(program_->Setup().Visible());

    StopWithKeys();
    EXPECT_EQ(InUse(), nullptr);
    EXPECT_TRUE(program_->Setup().Visible());
    EXPECT_EQ(Grabbed(), kNoKeys);
  }
}

TEST_F(ShortcutsTest, KeysPressedWhileTheStopQuestionIsOpenDoNothing) {
  Restart(kTimerCases[0]);
  sim_.WhileNextMessageBoxOpen([this] {
    EXPECT_TRUE(sim_.PressGlobalKey(kPauseKeys));
    EXPECT_TRUE(sim_.PressGlobalKey(kStopKeys));
  });
  sim_.QueueAnswer(forms::MessageBoxAnswer::No);
  ASSERT_TRUE(sim_.PressGlobalKey(kStopKeys));
  EXPECT_EQ(sim_.MessageBoxes().size(), 1u);  // no second question
  EXPECT_TRUE(InUse()->tickTimer.Enabled());
  // Once the question is answered the keys work again.
  ASSERT_TRUE(sim_.PressGlobalKey(kPauseKeys));
  EXPECT_FALSE(InUse()->tickTimer.Enabled());
}

TEST_F(ShortcutsTest, ChordsHeldByOthersAreNamedOnceAndTheRestWork) {
  TearDown();
  SetUp();
  WriteSettings("[配置]\n快捷键=1\n");
  sim_.HoldByOtherProgram(kPauseKeys);
  StartProgram();
  // The warning comes once the digits are on screen and counting.
  bool digitsUpAtWarning = false;
  sim_.WhileNextMessageBoxOpen([&] {
    digitsUpAtWarning = InUse() != nullptr && InUse()->Visible() && InUse()->tickTimer.Enabled();
  });
  StartCountdown("10");
  EXPECT_EQ(Warnings(), std::vector<std::string>{"快捷键 Ctrl+Alt+P 已被其他程序占用,不能使用。"});
  EXPECT_EQ(sim_.MessageBoxes().back().title, "提示");
  EXPECT_TRUE(digitsUpAtWarning);
  EXPECT_EQ(Grabbed(), (std::set<KeyChord>{kHideKeys, kStopKeys, tray::kAddMinuteKeys,
                                           tray::kTakeMinuteKeys}));
  EXPECT_FALSE(sim_.PressGlobalKey(kPauseKeys));
  ASSERT_TRUE(sim_.PressGlobalKey(kHideKeys));
  EXPECT_FALSE(InUse()->digits.Visible());

  // The next start says nothing of a chord already named; a chord taken since is named alone.
  StopWithKeys();
  sim_.ClearMessageBoxes();
  StartCountUp();
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  sim_.HoldByOtherProgram(kStopKeys);
  sim_.HoldByOtherProgram(kHideKeys);
  sim_.QueueAnswer(forms::MessageBoxAnswer::Yes);
  Choose("stopItem");
  StartCountdown("10");
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{"快捷键 Ctrl+Alt+H、Ctrl+Alt+S 已被其他程序占用,不能使用。"});
  EXPECT_EQ(Grabbed(), kMinuteKeys);
}

TEST_F(ShortcutsTest, ADesktopWithoutGlobalKeysSaysNothing) {
  TearDown();
  SetUp();
  WriteSettings("[配置]\n快捷键=1\n");
  sim_.SetGlobalKeysAvailable(false);
  StartProgram();
  StartCountdown("10");
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(Grabbed(), kNoKeys);
  sim_.AdvanceBy(3000);
  EXPECT_EQ(Digits(), "09:57");
}

TEST_F(ShortcutsTest, NewOptionsTakeAndGiveBackTheKeys) {
  for (const TimerCase& c : kTimerCases) {
    SCOPED_TRACE(c.name);
    Restart(c, "");
    ASSERT_EQ(Grabbed(), kNoKeys);
    settings::Options options = InUse()->Options();
    options.shortcuts = true;
    InUse()->ApplyOptions(options);
    EXPECT_EQ(Grabbed(), kAllKeys);
    ASSERT_TRUE(sim_.PressGlobalKey(kPauseKeys));
    EXPECT_FALSE(InUse()->tickTimer.Enabled());

    // Another option changed: the keys stay, and nothing is said again.
    sim_.HoldByOtherProgram(kHideKeys);
    options.outline = true;
    InUse()->ApplyOptions(options);
    EXPECT_EQ(Grabbed(), kAllKeys);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});

    options.shortcuts = false;
    InUse()->ApplyOptions(options);
    EXPECT_EQ(Grabbed(), kNoKeys);
    EXPECT_FALSE(sim_.PressGlobalKey(kPauseKeys));

    // Switched on again: the chord taken meanwhile is named, the others are held.
    options.shortcuts = true;
    InUse()->ApplyOptions(options);
    EXPECT_EQ(Grabbed(), (std::set<KeyChord>{kPauseKeys, kStopKeys, tray::kAddMinuteKeys,
                                             tray::kTakeMinuteKeys}));
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"快捷键 Ctrl+Alt+H 已被其他程序占用,不能使用。"});
  }
}

}  // namespace
