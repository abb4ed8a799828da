// The keyboard on a form: the tab order, the Tab key, keys for the focus control, Space and Enter
// on push buttons, and Enter for the default button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/Form.h"
#include "forms/Runtime.h"
#include "forms/UserControl.h"
#include "platform/sim/SimPlatform.h"

namespace {

using Log = std::vector<std::string>;

// A user control that logs what its form and the desktop tell it.
class Probe final : public forms::UserControl {
 public:
  Probe(forms::Form& owner, std::string name, bool pushButton, Log& log)
      : forms::UserControl(owner, std::move(name)), pushButton_(pushButton), log_(log) {
    InitNew();
  }
  ~Probe() override { Terminate(); }

  std::string_view TypeName() const override { return "Probe"; }
  bool IsPushButton() const override { return pushButton_; }

 protected:
  void OnKeyDown(forms::Key key, int shift) override {
    Note("KeyDown " + std::string(forms::KeyName(key)) +
         (shift != 0 ? " shift " + std::to_string(shift) : ""));
  }
  void OnKeyUp(forms::Key key, int /*shift*/) override {
    Note("KeyUp " + std::string(forms::KeyName(key)));
  }
  void OnClick() override { Note("Click"); }
  void OnEnterFocus() override { Note("EnterFocus"); }
  void OnExitFocus() override { Note("ExitFocus"); }

 private:
  void Note(const std::string& what) { log_.push_back(Name() + " " + what); }

  bool pushButton_;
  Log& log_;
};

// Tab indexes: entry 0, caption 1 (a label), first 2, plain 3, second 3 (after plain on the form),
// hidden 4 (invisible), notes 5 (multi-line). The Tab key visits entry, first, plain, second,
// notes; second is the default button.
class KeysForm : public forms::Form {
 public:
  explicit KeysForm(Log& log)
      : forms::Form("keys"),
        entry(*this, "entry"),
        caption(*this, "caption"),
        first(*this, "first", true, log),
        plain(*this, "plain", false, log),
        second(*this, "second", true, log),
        hidden(*this, "hidden", true, log),
        notes(*this, "notes") {
    entry.SetTabIndex(0);
    caption.SetTabIndex(1);
    first.SetTabIndex(2);
    plain.SetTabIndex(3);
    second.SetTabIndex(3);
    hidden.SetTabIndex(4);
    hidden.SetVisible(false);
    notes.SetTabIndex(5);
    notes.SetMultiLine(true);
    SetDefaultButton(&second);
  }

  forms::TextBox entry;
  forms::Label caption;
  Probe first;
  Probe plain;
  Probe second;
  Probe hidden;
  forms::TextBox notes;
};

class FormKeysTest : public ::testing::Test {
 protected:
  FormKeysTest() {
    forms::SetPlatform(&sim_);
    form_ = std::make_unique<KeysForm>(log_);
    form_->Load({});
    form_->Show();
  }
  ~FormKeysTest() override {
    form_.reset();
    forms::SetPlatform(nullptr);
  }

  forms::Control* Named(const std::string& name) {
    for (forms::Control* control : form_->Controls()) {
      if (control->Name() == name) return control;
    }
    return nullptr;
  }

  sim::SimPlatform sim_;
  Log log_;
  std::unique_ptr<KeysForm> form_;
};

TEST_F(FormKeysTest, TabVisitsFocusableVisibleControlsByTabIndex) {
  KeysForm& f = *form_;
  EXPECT_EQ(f.TabOrder(),
            (std::vector<forms::Control*>{&f.entry, &f.first, &f.plain, &f.second, &f.notes}));
  // From no focus, Tab goes to the first and Shift+Tab to the last.
  sim_.PressKey(f, forms::Key::Tab);
  EXPECT_EQ(f.FocusControl(), &f.entry);
  f.SetFocusControl(nullptr);
  sim_.PressKey(f, forms::Key::Tab, forms::kShiftMask);
  EXPECT_EQ(f.FocusControl(), &f.notes);

  std::vector<std::string> forward;
  for (int i = 0; i < 6; ++i) {
    sim_.PressKey(f, forms::Key::Tab);
    forward.push_back(f.FocusControl()->Name());
  }
  EXPECT_EQ(forward,
            (std::vector<std::string>{"entry", "first", "plain", "second", "notes", "entry"}));
  std::vector<std::string> backward;
  for (int i = 0; i < 6; ++i) {
    sim_.PressKey(f, forms::Key::Tab, forms::kShiftMask);
    backward.push_back(f.FocusControl()->Name());
  }
  EXPECT_EQ(backward,
            (std::vector<std::string>{"notes", "second", "plain", "first", "entry", "notes"}));
  // A control made visible joins the order at its index; the controls heard the focus come and
  // go, and never saw a Tab key.
  f.hidden.SetVisible(true);
  f.SetFocusControl(&f.second);
  log_.clear();
  sim_.PressKey(f, forms::Key::Tab);
  EXPECT_EQ(f.FocusControl(), &f.hidden);
  EXPECT_EQ(log_, (Log{"second ExitFocus", "hidden EnterFocus"}));
}

TEST_F(FormKeysTest, KeysActOnTheFocusControl) {
  struct Case {
    const char* what;
    const char* focus;
    // Keys sent down and up, each with its shift state.
    std::vector<std::pair<forms::Key, int>> keys;
    Log expected;
    const char* focusAfter;
  };
  const Case cases[] = {
      {"Space on a push button clicks it after its KeyUp",
       "first",
       {{forms::Key::Space, 0}},
       {"first KeyDown Space", "first KeyUp Space", "first Click"},
       "first"},
      {"Enter on a push button clicks that button, not the default one",
       "first",
       {{forms::Key::Enter, 0}},
       {"first KeyDown Enter", "first KeyUp Enter", "first Click"},
       "first"},
      {"Enter on the default button clicks it once",
       "second",
       {{forms::Key::Enter, 0}},
       {"second KeyDown Enter", "second KeyUp Enter", "second Click"},
       "second"},
      {"another key on a push button only reaches it",
       "first",
       {{forms::Key::Other, forms::kShiftMask}},
       {"first KeyDown Other shift 1", "first KeyUp Other"},
       "first"},
      {"Space on a user control that is no button",
       "plain",
       {{forms::Key::Space, 0}},
       {"plain KeyDown Space", "plain KeyUp Space"},
       "plain"},
      {"Enter on a user control that is no button presses the default button",
       "plain",
       {{forms::Key::Enter, 0}},
       {"plain KeyDown Enter", "second Click", "plain KeyUp Enter"},
       "plain"},
      {"Enter in a text box presses the default button",
       "entry",
       {{forms::Key::Enter, 0}},
       {"second Click"},
       "entry"},
      {"Space in a text box is its own", "entry", {{forms::Key::Space, 0}}, {}, "entry"},
      {"Enter in a multi-line text box starts a line",
       "notes",
       {{forms::Key::Enter, 0}},
       {},
       "notes"},
      {"Tab moves on from a button, which never sees it",
       "first",
       {{forms::Key::Tab, 0}},
       {"first ExitFocus", "plain EnterFocus"},
       "plain"},
      {"Ctrl+Tab and Alt+Tab do not move the focus",
       "entry",
       {{forms::Key::Tab, forms::kCtrlMask}, {forms::Key::Tab, forms::kAltMask}},
       {},
       "entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form_->SetFocusControl(Named(c.focus));
    log_.clear();
    for (const auto& [code, shift] : c.keys) sim_.PressKey(*form_, code, shift);
    EXPECT_EQ(log_, c.expected);
    EXPECT_EQ(form_->FocusControl(), Named(c.focusAfter));
  }
}

TEST_F(FormKeysTest, AButtonIsClickedOnlyByAKeyThatWentDownOnIt) {
  KeysForm& f = *form_;
  // Space goes down on first, the focus moves on, Space comes up on second.
  f.SetFocusControl(&f.first);
  sim_.Key(f, forms::KeyEventType::Down, forms::Key::Space);
  f.SetFocusControl(&f.second);
  sim_.Key(f, forms::KeyEventType::Up, forms::Key::Space);
  // Enter goes down in the text box (the default button's click) and comes up on a button.
  f.SetFocusControl(&f.entry);
  sim_.Key(f, forms::KeyEventType::Down, forms::Key::Enter);
  f.SetFocusControl(&f.first);
  sim_.Key(f, forms::KeyEventType::Up, forms::Key::Enter);
  // Space down, Enter up.
  sim_.Key(f, forms::KeyEventType::Down, forms::Key::Space);
  sim_.Key(f, forms::KeyEventType::Up, forms::Key::Enter);
  EXPECT_EQ(log_,
            (Log{"first EnterFocus", "first KeyDown Space", "first ExitFocus", "second EnterFocus",
                 "second KeyUp Space", "second ExitFocus", "second Click", "first EnterFocus",
                 "first KeyUp Enter", "first KeyDown Space", "first KeyUp Enter"}));
  // A held key repeats its KeyDown; the one release clicks once.
  log_.clear();
  for (int i = 0; i < 3; ++i) sim_.Key(f, forms::KeyEventType::Down, forms::Key::Space);
  sim_.Key(f, forms::KeyEventType::Up, forms::Key::Space);
  EXPECT_EQ(log_, (Log{"first KeyDown Space", "first KeyDown Space", "first KeyDown Space",
                       "first KeyUp Space", "first Click"}));
  // The focus leaves while Space is held and comes back: the press went with it.
  log_.clear();
  sim_.Key(f, forms::KeyEventType::Down, forms::Key::Space);
  sim_.PressKey(f, forms::Key::Tab);
  sim_.PressKey(f, forms::Key::Tab, forms::kShiftMask);
  sim_.Key(f, forms::KeyEventType::Up, forms::Key::Space);
  EXPECT_EQ(log_, (Log{"first KeyDown Space", "first ExitFocus", "plain EnterFocus",
                       "plain ExitFocus", "first EnterFocus", "first KeyUp Space"}));
}

TEST_F(FormKeysTest, EscPressesTheCancelButtonWhereverTheFocusIs) {
  KeysForm& f = *form_;
  f.SetCancelButton(&f.first);
  const struct {
    const char* focus;
    Log expected;
  } cases[] = {
      {"entry", {"first Click"}},
      {"notes", {"first Click"}},
      // A user control hears the key before its form acts on it.
      {"plain", {"plain KeyDown Escape", "first Click", "plain KeyUp Escape"}},
      // Esc on another push button cancels; it does not press the button it is on.
      {"second", {"second KeyDown Escape", "first Click", "second KeyUp Escape"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    f.SetFocusControl(Named(c.focus));
    log_.clear();
    sim_.PressKey(f, forms::Key::Escape);
    EXPECT_EQ(log_, c.expected);
    EXPECT_EQ(f.FocusControl(), Named(c.focus));
  }
  // Ctrl+Esc and Alt+Esc belong to the desktop; a hidden cancel button is not pressed.
  f.SetFocusControl(&f.entry);
  log_.clear();
  sim_.PressKey(f, forms::Key::Escape, forms::kCtrlMask);
  sim_.PressKey(f, forms::Key::Escape, forms::kAltMask);
  f.first.SetVisible(false);
  sim_.PressKey(f, forms::Key::Escape);
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(f.IsLoaded());
}

TEST_F(FormKeysTest, EscClosesOnlyAWindowThatClosesOnEsc) {
  KeysForm& f = *form_;
  f.SetFocusControl(&f.entry);
  sim_.PressKey(f, forms::Key::Escape);
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_TRUE(f.Visible());
  f.SetClosesOnEscape(true);
  sim_.PressKey(f, forms::Key::Escape);
  EXPECT_FALSE(f.IsLoaded());
}

TEST_F(FormKeysTest, AnUnloadedFormIgnoresKeys) {
  KeysForm& f = *form_;
  f.SetFocusControl(&f.first);
  log_.clear();
  forms::Dispatch([&] { f.Unload(); });
  sim_.PressKey(f, forms::Key::Space);
  sim_.PressKey(f, forms::Key::Tab);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(f.FocusControl(), &f.first);
}

}  // namespace
