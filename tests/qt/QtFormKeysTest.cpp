// Keys on a form's window on the Qt backend: Tab and Shift+Tab follow the form's tab order, Enter
// in a one-line entry reaches the form, and keys on a user control's widget go through the form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/Form.h"
#include "forms/Runtime.h"
#include "forms/UserControl.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtUserControl.h"

namespace qtplatform {
namespace {

using Log = std::vector<std::string>;

class PushButton final : public forms::UserControl {
 public:
  PushButton(forms::Form& owner, std::string name, int left, Log& log)
      : forms::UserControl(owner, std::move(name)), log_(log) {
    Move(left, 600, 93 * 15, 29 * 15);
    InitNew();
  }
  ~PushButton() override { Terminate(); }
  std::string_view TypeName() const override { return "PushButton"; }
  bool IsPushButton() const override { return true; }

 protected:
  void OnKeyDown(forms::Key key, int /*shift*/) override {
    log_.push_back(Name() + " KeyDown " + std::string(forms::KeyName(key)));
  }
  void OnKeyUp(forms::Key key, int /*shift*/) override {
    log_.push_back(Name() + " KeyUp " + std::string(forms::KeyName(key)));
  }
  void OnKeyPress(char character) override {
    log_.push_back(Name() + " KeyPress " + std::to_string(int{character}));
  }
  void OnClick() override { log_.push_back(Name() + " Click"); }

 private:
  Log& log_;
};

// The tab order is entry, second, first (by tab index, not by place on the form); second is the
// default button.
class KeysForm : public forms::Form {
 public:
  explicit KeysForm(Log& log)
      : forms::Form("qt-keys"),
        entry(*this, "entry"),
        first(*this, "first", 0, log),
        second(*this, "second", 1500, log) {
    Move(0, 0, 3000, 1200);
    entry.Move(0, 0, 1500, 450);
    entry.SetTabIndex(0);
    first.SetTabIndex(2);
    second.SetTabIndex(1);
    SetDefaultButton(&second);
  }
  forms::TextBox entry;
  PushButton first;
  PushButton second;
};

class QtFormKeysTest : public ::testing::Test {
 protected:
  QtFormKeysTest() {
    form_->Load({});
    form_->Show();
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->windowTitle() != QStringLiteral("qt-keys")) continue;
      entry_ = window->findChild<QLineEdit*>();
      for (UserControlWidget* widget : window->findChildren<UserControlWidget*>()) {
        (widget->x() == 0 ? first_ : second_) = widget;
      }
    }
  }
  ~QtFormKeysTest() override {
    form_.reset();
    QCoreApplication::processEvents();
    // The window goes with a deferred delete, which processEvents alone leaves for later: the
    // next test must not find it among the top-level windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static void Send(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                   const QString& text = {}) {
    QKeyEvent event(type, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &event);
  }
  static void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = {}) {
    Send(widget, QEvent::KeyPress, key, modifiers, text);
    Send(widget, QEvent::KeyRelease, key, modifiers, text);
  }

  QtPlatform platform_;
  forms::PlatformInstall install_{platform_};
  Log log_;
  std::unique_ptr<KeysForm> form_ = std::make_unique<KeysForm>(log_);
  QLineEdit* entry_ = nullptr;
  UserControlWidget* first_ = nullptr;
  UserControlWidget* second_ = nullptr;
};

TEST_F(QtFormKeysTest, TabAndShiftTabFollowTheFormsTabOrder) {
  ASSERT_NE(entry_, nullptr);
  ASSERT_NE(second_, nullptr);
  form_->SetFocusControl(&form_->entry);
  Press(entry_, Qt::Key_Tab);
  EXPECT_EQ(form_->FocusControl(), &form_->second);
  // The desktop's focus goes where the form says.
  EXPECT_EQ(second_->window()->focusWidget(), second_);
  Press(second_, Qt::Key_Tab);
  EXPECT_EQ(form_->FocusControl(), &form_->first);
  Press(first_, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(form_->FocusControl(), &form_->second);
  Press(second_, Qt::Key_Tab);
  Press(first_, Qt::Key_Tab);
  EXPECT_EQ(form_->FocusControl(), &form_->entry);
  EXPECT_EQ(entry_->window()->focusWidget(), entry_);
  // Tab is the form's alone: the controls never see it.
  EXPECT_EQ(log_, Log{});
}

TEST_F(QtFormKeysTest, EnterInTheEntryPressesTheDefaultButton) {
  ASSERT_NE(entry_, nullptr);
  form_->SetFocusControl(&form_->entry);
  Press(entry_, Qt::Key_Return);
  Press(entry_, Qt::Key_Enter, Qt::KeypadModifier);
  // Other keys are the entry's own.
  Press(entry_, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  EXPECT_EQ(log_, (Log{"second Click", "second Click"}));
}

TEST_F(QtFormKeysTest, KeysOnAButtonGoThroughTheForm) {
  ASSERT_NE(first_, nullptr);
  form_->SetFocusControl(&form_->first);
  Press(first_, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  // A held Enter repeats its press; only the last release is one.
  Send(first_, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(first_, &repeatRelease);
  QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(first_, &repeatPress);
  Send(first_, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(log_, (Log{"first KeyDown Space", "first KeyPress 32", "first KeyUp Space",
                       "first Click", "first KeyDown Enter", "first KeyDown Enter",
                       "first KeyUp Enter", "first Click"}));
}

}  // namespace
}  // namespace qtplatform
