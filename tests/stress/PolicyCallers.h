#pragma once
// Many tree windows asking at the same moment for the once-only start of the
// policies tree, the way the launcher does it: each caller is a runtime thread
// with a real tree window's state, window and manager (not on the screen),
// its menu queue built from the catalogue, and the "Politicas" entry in the
// record buffer. A round posts each caller an event; the callers meet at a
// start line and all run TreeWindow::LaunchEntry against the one shared
// registry at once. A whole TreeApp per caller would add nothing to this race
// but the cost of its window on the screen.
//
// Use from the test's own thread.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "tests/stress/StressSupport.h"
#include "tests/tavrix/LaunchFixture.h"
#include "tests/tavrix/TreeFixture.h"

namespace stress {

class PolicyCallers {
 public:
  static constexpr int kRoundEvent = runtime::event::kFirstUserEvent + 0x2000;
  static constexpr int kStopEvent = kRoundEvent + 1;

  explicit PolicyCallers(int count) : shared_(std::make_shared<Shared>(count)) {
    for (int index = 0; index < count; ++index) {
      threads_.push_back(runtime::Start(
          "policies caller", [shared = shared_, index] { Run(*shared, index); }, tavrix::test::kTreeStack));
      EXPECT_NE(threads_.back(), runtime::kNoThread);
    }
    EXPECT_TRUE(shared_->ready.WaitFor(count)) << "the callers did not build their trees";
  }

  ~PolicyCallers() {
    for (runtime::ThreadNumber thread : threads_) runtime::Post(kStopEvent, 0, thread);
    for (runtime::ThreadNumber thread : threads_) EXPECT_TRUE(runtime::WaitEnded(thread, kDeadline));
  }

  // Every caller launches the entry once, all at the same moment. Returns
  // each caller's LastThread afterwards; empty when a caller did not finish.
  std::vector<runtime::ThreadNumber> Round() {
    const int before = shared_->done.Value();
    for (runtime::ThreadNumber thread : threads_) runtime::Post(kRoundEvent, 0, thread);
    if (!shared_->done.WaitFor(before + static_cast<int>(threads_.size()))) return {};
    std::lock_guard lock(shared_->mutex);
    if (shared_->missed_line != 0 || shared_->missing_entry != 0) return {};
    return shared_->last_threads;
  }

 private:
  struct Shared {
    explicit Shared(int count) : line(count), last_threads(count, runtime::kNoThread) {}
    StartLine line;
    Counter ready;
    Counter done;
    std::mutex mutex;
    std::vector<runtime::ThreadNumber> last_threads;  // guarded by mutex; by caller
    int missed_line = 0;                              // guarded by mutex
    int missing_entry = 0;                            // guarded by mutex
  };

  static void Run(Shared& shared, int index) {
    // On the heap: the caller's stack is the one a tree gets.
    auto unit = std::make_unique<tavrix::test::TreeUnit>();
    unit->manager.BuildMenuTree();
    std::size_t row = 0;
    for (std::size_t position = 1; position <= unit->state.QPRCQ.Records(); ++position) {
      unit->state.QPRCQ.Get(position);
      if (unit->state.QPRC.TEXTO.Clipped() == tavrix::test::kPoliticas) row = position;
    }
    if (row == 0) {
      std::lock_guard lock(shared.mutex);
      ++shared.missing_entry;
    }
    shared.ready.Add();
    while (unit->window.Accept()) {
      if (unit->window.Event() == kStopEvent) {
        unit->window.Close();
      } else if (unit->window.Event() == kRoundEvent) {
        const bool all_there = shared.line.ArriveAndWait();
        unit->state.QPRCQ.Get(row);
        unit->manager.LaunchEntry();
        {
          std::lock_guard lock(shared.mutex);
          shared.last_threads[index] = unit->state.LastThread;
          if (!all_there) ++shared.missed_line;
        }
        shared.done.Add();
      }
    }
  }

  std::shared_ptr<Shared> shared_;
  std::vector<runtime::ThreadNumber> threads_;
};

}  // namespace stress
