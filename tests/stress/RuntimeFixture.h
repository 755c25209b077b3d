#pragma once
// The runtime's stress tests run on the test's own thread (thread 1) with the
// headless display installed, and make sure that no thread they started
// outlives them.

#include <gtest/gtest.h>

#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"
#include "tests/stress/StressSupport.h"
#include "tests/support/RefusedStarts.h"

namespace stress {

class RuntimeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // What earlier tests left in thread 1's inbox is not this test's business.
    while (runtime::TryMessage()) {
    }
    runtime::SetDisplay(&display_);
  }
  void TearDown() override {
    runtime::testing::RefuseNextStarts(0);
    EXPECT_TRUE(runtime::WaitAllEnded(kDeadline)) << "a thread of the test did not end";
    runtime::SetDisplay(nullptr);
  }

  runtime::HeadlessDisplay display_;
};

}  // namespace stress
