// Two hundred tree windows asking for the policies tree at the same moment:
// exactly one starts it and every other one wakes the running copy; and when
// the first start is refused by the system, nothing is recorded for it, so
// the next caller starts the tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "siblings/gostu/Gostu.h"
#include "siblings/rq40/Rq40.h"
#include "tests/stress/PolicyCallers.h"
#include "tests/stress/StressSupport.h"
#include "tests/support/RefusedStarts.h"
#include "tests/tavrix/LaunchFixture.h"

namespace stress {
namespace {

using tavrix::test::kDeadline;

constexpr int kCallers = 200;
constexpr int kRounds = 100;
constexpr const char* kStartText = "start Gostu:TreeApp 25000";

class PolicyRace : public tavrix::test::LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    tavrix::test::ApplySettings({});
  }
  void TearDown() override {
    runtime::testing::RefuseNextStarts(0);
    LaunchFixture::TearDown();
  }

  // The one policies tree a round started: it took the event of every
  // caller that did not start it, then the person closes it, and its record
  // goes with it.
  void CheckWokenAndClose(runtime::ThreadNumber policies, int wakes) {
    ASSERT_EQ(events_.Texts("post 1024 "), std::vector<std::string>(wakes, PostText(0x400, 0, policies)));
    const auto records = rq40::GLO.QVARIA.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].HILO, policies);
    EXPECT_EQ(std::string(records[0].NOMBRE.View()), tavrix::test::kPoliticas);

    ASSERT_TRUE(runtime::WaitIdle(kDeadline));
    const auto window = driver_.WindowOf(policies);
    ASSERT_NE(window, nullptr);
    const auto forward = window->attributes.find(gostu::kBroughtForward);
    EXPECT_TRUE(forward != window->attributes.end() && forward->second == 1) << "the running copy was not woken";
    ASSERT_FALSE(driver_.Close(window->id).has_value());
    ASSERT_TRUE(runtime::WaitEnded(policies, kDeadline));
    ASSERT_TRUE(rq40::GLO.QVARIA.Records().empty());
  }
};

using StressPolicyOnce = PolicyRace;

TEST_F(StressPolicyOnce, TwoHundredCallersAtOnceStartThePoliciesTreeOnceARoundAndWakeItOtherwise) {
  const Stopwatch watch;
  PolicyCallers callers(kCallers);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Forget();
    const std::vector<runtime::ThreadNumber> last_threads = callers.Round();
    ASSERT_EQ(last_threads.size(), std::size_t{kCallers}) << "a caller did not finish its launch";

    const auto started = events_.Started();
    ASSERT_EQ(events_.Texts("start"), std::vector<std::string>{kStartText});
    ASSERT_EQ(started.size(), 1u);
    const runtime::ThreadNumber policies = started[0];
    // The starter alone keeps the thread; the others woke it and keep 0.
    EXPECT_EQ(std::count(last_threads.begin(), last_threads.end(), policies), 1);
    EXPECT_EQ(std::count(last_threads.begin(), last_threads.end(), runtime::kNoThread), kCallers - 1);
    CheckWokenAndClose(policies, kCallers - 1);
  }
  watch.Report(std::to_string(kRounds) + " rounds of " + std::to_string(kCallers) +
               " callers racing for the policies tree");
}

using FaultPolicyStart = PolicyRace;

TEST_F(FaultPolicyStart, ARefusedStartAmongTwoHundredCallersRecordsNothingAndTheNextCallerStartsTheTree) {
  PolicyCallers callers(kCallers);
  for (int refused : {1, 3}) {
    SCOPED_TRACE(std::to_string(refused) + " starts refused");
    Forget();
    runtime::testing::RefuseNextStarts(refused);
    const std::vector<runtime::ThreadNumber> last_threads = callers.Round();
    ASSERT_EQ(last_threads.size(), std::size_t{kCallers});

    // Each refused start left the registry empty, so the next caller in the
    // lock tried again; the first start that succeeded is the only one.
    std::vector<std::string> expected(refused, std::string(kStartText) + " failed");
    expected.push_back(kStartText);
    ASSERT_EQ(events_.Texts("start"), expected);
    const auto started = events_.Started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(std::count(last_threads.begin(), last_threads.end(), started[0]), 1);
    EXPECT_EQ(std::count(last_threads.begin(), last_threads.end(), runtime::kNoThread), kCallers - 1);
    CheckWokenAndClose(started[0], kCallers - 1 - refused);
  }
}

}  // namespace
}  // namespace stress
