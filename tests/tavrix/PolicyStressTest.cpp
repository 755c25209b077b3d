// Many trees choosing "Politicas" at the same moment: the policies tree starts
// exactly once a round and every other tree wakes it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/thread/Thread.h"
#include "siblings/rq40/Rq40.h"
#include "tests/tavrix/LaunchFixture.h"

namespace tavrix::test {
namespace {

class PolicyStressTest : public LaunchFixture {
 protected:
  // `count` trees opened and expanded, with their windows: the row of
  // "Politicas" in them (0 when it is not there).
  std::int32_t OpenExpandedTrees(int count, std::vector<TreeRun>& runs, std::vector<std::uint64_t>& windows) {
    std::int32_t row = 0;
    for (int tree = 0; tree < count; ++tree) {
      runs.push_back(OpenTree());
      ExpandTree(runs.back());
      windows.push_back(Id(runs.back()));
      row = RowOf(runs.back(), kPoliticas);
    }
    return row;
  }
};

constexpr int kTrees = 32;
constexpr int kRounds = 100;
// The whole test, all rounds, must end well within this.
constexpr std::chrono::seconds kTestBudget{240};

TEST_F(PolicyStressTest, ThirtyTwoTreesChoosingPoliticasAtOnceStartItOnceAndWakeItOtherwise) {
  const auto started_at = std::chrono::steady_clock::now();
  std::vector<TreeRun> runs;
  std::vector<std::uint64_t> windows;
  const std::int32_t row = OpenExpandedTrees(kTrees, runs, windows);
  ASSERT_NE(row, 0);

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Forget();
    // Every double click is queued before any tree has finished its own, so
    // the trees race for the registry on their own threads.
    for (std::uint64_t window : windows) ASSERT_FALSE(driver_.Confirm(window, LIST1, row).has_value());
    Idle();

    const auto started = events_.Started();
    ASSERT_EQ(events_.Texts("start"), std::vector<std::string>{"start Gostu:TreeApp 25000"});
    ASSERT_EQ(started.size(), 1u);
    const runtime::ThreadNumber policies = started[0];
    const auto posts = events_.Texts("post");
    ASSERT_EQ(posts, std::vector<std::string>(kTrees - 1, PostText(0x400, 0, policies)));
    const auto records = rq40::GLO.QVARIA.Records();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].HILO, policies);

    // The person closes the policies tree; it takes its record with it.
    auto window = driver_.WindowOf(policies);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(driver_.Close(window->id).has_value());
    ASSERT_TRUE(runtime::WaitEnded(policies, kDeadline));
    ASSERT_TRUE(rq40::GLO.QVARIA.Records().empty());
    ASSERT_LT(std::chrono::steady_clock::now() - started_at, kTestBudget);
  }
}

// The record of another procedure in the registry.
constexpr const char* kOther = "Otro procedimiento";
constexpr runtime::ThreadNumber kOtherThread = 999999;

// Another procedure that looks itself up in the registry leaves its own
// record in the registry's one buffer. However such look-ups interleave with
// the trees that wake the policies tree, every wake goes to the policies
// tree's thread.
TEST_F(PolicyStressTest, OtherLookUpsInTheRegistryNeverRedirectTheWake) {
  constexpr int kTrees = 4;
  constexpr int kLookers = 4;
  constexpr int kRounds = 200;
  std::vector<TreeRun> runs;
  std::vector<std::uint64_t> windows;
  const std::int32_t row = OpenExpandedTrees(kTrees, runs, windows);
  ASSERT_NE(row, 0);
  Choose(runs[0], kPoliticas);
  ASSERT_EQ(events_.Started().size(), 1u);
  const runtime::ThreadNumber policies = events_.Started()[0];
  {
    auto registry = rq40::GLO.QVARIA.Acquire();
    registry->Buffer().NOMBRE = kOther;
    registry->Buffer().HILO = kOtherThread;
    registry->Add();
  }

  // The other procedure's look-ups, as fast as they come, until the test ends
  // (also by a failed assertion).
  struct Lookers {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    ~Lookers() {
      stop = true;
      for (std::thread& thread : threads) thread.join();
    }
  } lookers;
  for (int looker = 0; looker < kLookers; ++looker) {
    lookers.threads.emplace_back([&stop = lookers.stop] {
      while (!stop.load(std::memory_order_relaxed)) {
        auto registry = rq40::GLO.QVARIA.Acquire();
        registry->Sort(&rq40::QVARIARecord::NOMBRE);
        registry->Buffer().NOMBRE = kOther;
        registry->GetByKey(&rq40::QVARIARecord::NOMBRE);
      }
    });
  }
  const std::vector<std::string> wakes(kTrees, PostText(0x400, 0, policies));
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Forget();
    for (std::uint64_t window : windows) ASSERT_FALSE(driver_.Confirm(window, LIST1, row).has_value());
    Idle();
    ASSERT_EQ(events_.Texts("post"), wakes);
  }
}

}  // namespace
}  // namespace tavrix::test
