// Thread churn: many short procedures, each a window of its own, started and
// ended by two starters while four posters send to whichever of them are
// running. Every procedure ends, each poster's messages reach a procedure in
// the order they were sent, and thread numbers are never given twice.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "runtime/window/Window.h"
#include "tests/stress/RuntimeFixture.h"
#include "tests/stress/StressSupport.h"
#include "tests/stress/StressWindow.h"

namespace stress {
namespace {

constexpr int kProcedures = PerRepetition(10000);
constexpr int kStarters = 2;
constexpr int kPosters = 4;
// Procedures one starter keeps running at once.
constexpr int kRunningPerStarter = 16;
// Messages a procedure takes before it ends by itself.
constexpr int kQuota = 6;
constexpr int kSequenceEvent = runtime::event::kFirstUserEvent + 0x1000;
static_assert(kPosters <= kStressButtons);

// The procedures that are running and may be posted to.
class Running {
 public:
  void Add(runtime::ThreadNumber thread) {
    {
      std::lock_guard lock(mutex_);
      threads_.push_back(thread);
    }
    changed_.notify_all();
  }
  void Remove(runtime::ThreadNumber thread) {
    std::lock_guard lock(mutex_);
    std::erase(threads_, thread);
  }
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }
  // One of them chosen at random; kNoThread once stopped.
  runtime::ThreadNumber Pick(std::minstd_rand& random) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kDeadline, [this] { return stopped_ || !threads_.empty(); });
    if (stopped_ || threads_.empty()) return runtime::kNoThread;
    return threads_[random() % threads_.size()];
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<runtime::ThreadNumber> threads_;  // guarded by mutex_
  bool stopped_ = false;                        // guarded by mutex_
};

// A starter's room for procedures: taken before a start, given back at the
// procedure's end.
class Room {
 public:
  explicit Room(int places) : free_(places) {}
  bool Take() {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, kDeadline, [this] { return free_ > 0; })) return false;
    --free_;
    return true;
  }
  void GiveBack() {
    {
      std::lock_guard lock(mutex_);
      ++free_;
    }
    freed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  int free_;  // guarded by mutex_
};

struct Shared {
  Running running;
  std::array<std::unique_ptr<Room>, kStarters> rooms;
  Counter ended;
  std::atomic<int> out_of_order{0};
  std::atomic<long long> taken{0};
  // Written by each starter, read after it ended.
  std::array<std::vector<runtime::ThreadNumber>, kStarters> started;
  std::array<int, kStarters> failed_starts{};
};

void RunProcedure(Shared& shared, int starter) {
  {
    runtime::Window window(StressWindowDescription());
    window.Show();
    std::array<int, kPosters> last{};
    int taken = 0;
    while (window.Accept()) {
      const int event = window.Event();
      int poster = -1;
      int sequence = 0;
      if (event == runtime::event::kCloseWindow) {
        window.Close();  // the test gave up and ends everything
        continue;
      } else if (event == runtime::event::kNotify) {
        poster = static_cast<int>(window.NotifyCode()) - 1;
        sequence = window.NotifyParameter();
      } else if (event >= kSequenceEvent) {
        poster = window.Field() - 1;
        sequence = event - kSequenceEvent;
      } else {
        continue;
      }
      if (poster < 0 || poster >= kPosters || sequence <= last[poster]) {
        shared.out_of_order.fetch_add(1, std::memory_order_relaxed);
      } else {
        last[poster] = sequence;
      }
      if (++taken == kQuota) {
        // Posters that picked it already still send: that is dropped.
        shared.running.Remove(runtime::ThisThread());
        window.Close();
      }
    }
    shared.taken.fetch_add(taken, std::memory_order_relaxed);
  }
  shared.rooms[starter]->GiveBack();
  shared.ended.Add();
}

void SendToRunning(Shared& shared, int poster) {
  std::minstd_rand random(static_cast<unsigned>(poster) + 1);
  for (int sequence = 1;; ++sequence) {
    const runtime::ThreadNumber thread = shared.running.Pick(random);
    if (thread == runtime::kNoThread) return;
    if (sequence % 2 == 0) {
      runtime::Post(kSequenceEvent + sequence, poster + 1, thread);
    } else {
      runtime::Notify(static_cast<std::uint32_t>(poster + 1), thread, sequence);
    }
  }
}

void StartProcedures(std::shared_ptr<Shared> shared, int starter) {
  for (int i = 0; i < kProcedures / kStarters; ++i) {
    if (!shared->rooms[starter]->Take()) {
      ++shared->failed_starts[starter];
      return;
    }
    const runtime::ThreadNumber thread = runtime::Start(
        "short procedure", [shared, starter] { RunProcedure(*shared, starter); }, 0);
    if (thread == runtime::kNoThread) {
      ++shared->failed_starts[starter];
      shared->rooms[starter]->GiveBack();
      continue;
    }
    shared->started[starter].push_back(thread);
    shared->running.Add(thread);
  }
}

using StressThreadChurn = RuntimeFixture;

TEST_F(StressThreadChurn, TenThousandShortProceduresStartAndEndWhilePostedTo) {
  const Stopwatch watch;
  auto shared = std::make_shared<Shared>();
  for (auto& room : shared->rooms) room = std::make_unique<Room>(kRunningPerStarter);

  std::vector<runtime::ThreadNumber> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.push_back(runtime::Start(
        "poster", [shared, p] { SendToRunning(*shared, p); }, 0));
    ASSERT_NE(posters.back(), runtime::kNoThread);
  }
  std::vector<runtime::ThreadNumber> starters;
  for (int s = 0; s < kStarters; ++s) {
    starters.push_back(runtime::Start(
        "starter", [shared, s] { StartProcedures(shared, s); }, 0));
    ASSERT_NE(starters.back(), runtime::kNoThread);
  }

  const bool all_ended = shared->ended.WaitFor(kProcedures);
  shared->running.Stop();
  if (!all_ended) {
    // Ask whatever still runs to close, so that the test ends.
    for (runtime::ThreadNumber thread : runtime::LiveThreads()) runtime::Post(runtime::event::kCloseWindow, 0, thread);
  }
  ASSERT_TRUE(all_ended) << shared->ended.Value() << " of " << kProcedures << " procedures ended";
  for (runtime::ThreadNumber thread : starters) ASSERT_TRUE(runtime::WaitEnded(thread, kDeadline));
  for (runtime::ThreadNumber thread : posters) ASSERT_TRUE(runtime::WaitEnded(thread, kDeadline));
  ASSERT_TRUE(runtime::WaitAllEnded(kDeadline));

  std::set<runtime::ThreadNumber> numbers;
  for (int s = 0; s < kStarters; ++s) {
    EXPECT_EQ(shared->failed_starts[s], 0);
    numbers.insert(shared->started[s].begin(), shared->started[s].end());
  }
  EXPECT_EQ(numbers.size(), std::size_t{kProcedures}) << "a thread number was given twice";
  EXPECT_EQ(shared->out_of_order.load(), 0);
  EXPECT_EQ(shared->taken.load(), static_cast<long long>(kProcedures) * kQuota);
  EXPECT_TRUE(display_.Windows().empty());
  watch.Report(std::to_string(kProcedures) + " procedures started and ended, " + std::to_string(kPosters) +
               " posters, " + std::to_string(shared->taken.load()) + " messages taken");
}

}  // namespace
}  // namespace stress
