// The forms run-time's own order of events: what is deferred runs once no handler is running.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
