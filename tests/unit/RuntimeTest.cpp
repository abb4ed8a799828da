// The forms run-time's own order of events: what is deferred runs once no handler is running.
#include <gtest/gtest.h>

#include <string>

#include "forms/Form.h"
#include "forms/Runtime.h"
#include "platform/sim/SimPlatform.h"

namespace {

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { forms::SetPlatform(&sim_); }
  void TearDown() override { forms::SetPlatform(nullptr); }
  sim::SimPlatform sim_;
};

TEST_F(RuntimeTest, DeferredTasksRunAfterTheOutermostHandler) {
  std::string order;
  forms::Dispatch([&] {
    forms::Defer([&] {
      order += "first deferred;";
      // Deferred from a deferred task: after this one.
      forms::Defer([&] { order += "third deferred;"; });
      order += "first deferred ends;";
    });
    forms::Dispatch([&] {
      order += "nested handler;";
      forms::Defer([&] { order += "second deferred;"; });
    });
    order += "handler ends;";
  });
  EXPECT_EQ(order,
            "nested handler;handler ends;first deferred;first deferred ends;second deferred;"
            "third deferred;");

  // Outside every handler a task runs at once.
  order.clear();
  forms::Defer([&] { order += "at once;"; });
  EXPECT_EQ(order, "at once;");
}

// Its activation renames it; a hidden one can also hide itself there.
class ActivatedForm : public forms::Form {
 public:
  ActivatedForm() : forms::Form("before") {}
  bool hideOnActivate = false;
  int activations = 0;

 protected:
  void OnActivate() override {
    ++activations;
    SetCaption("activated " + std::to_string(activations));
    if (hideOnActivate) Hide();
  }
};

TEST_F(RuntimeTest, AWindowFirstAppearsAsItsActivationLeavesIt) {
  for (const forms::ShowMode mode : {forms::ShowMode::Modeless, forms::ShowMode::Modal}) {
    ActivatedForm form;
    form.Load({});
    form.Show(mode);
    const sim::WindowRecord* record = sim_.Record(form);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->shown);
    EXPECT_EQ(record->captionWhenFirstShown, "activated 1");
    // Shown again while visible, it is activated again.
    form.Show();
    EXPECT_EQ(form.activations, 2);
    EXPECT_EQ(form.Caption(), "activated 2");
  }

  // An activation that hides the window keeps it from appearing at all.
  ActivatedForm hiding;
  hiding.hideOnActivate = true;
  hiding.Load({});
  hiding.Show();
  EXPECT_FALSE(hiding.Visible());
  EXPECT_FALSE(sim_.Record(hiding)->shown);
}

}  // namespace
