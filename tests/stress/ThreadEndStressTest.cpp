// Posts, notifications and input racing the end of the thread they are for:
// what the thread did not take is dropped and nothing crashes. That nothing
// leaks (the input's text is on the heap) only the leak checker of the
// address-sanitizer build can tell.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"
#include "tests/runtime/TraceSpy.h"
#include "tests/stress/RuntimeFixture.h"
#include "tests/stress/StressSupport.h"

namespace stress {
namespace {

constexpr int kEnds = PerRepetition(10000);
constexpr int kRacers = 2;
// Rounds of one event, one notification and one input each racer sends to a
// thread while it ends.
constexpr int kBurst = 4;
constexpr int kRaceEvent = 0x7777;

// The thread whose end the racers race, handed to them one at a time.
class Target {
 public:
  void Set(runtime::ThreadNumber thread) {
    {
      std::lock_guard lock(mutex_);
      thread_ = thread;
      ++generation_;
    }
    changed_.notify_all();
  }
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }
  // The next thread after generation `seen`; kNoThread once stopped or when
  // nothing came before the deadline.
  runtime::ThreadNumber Next(int& seen) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kDeadline, [&] { return stopped_ || generation_ != seen; }) || stopped_) {
      return runtime::kNoThread;
    }
    seen = generation_;
    return thread_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  runtime::ThreadNumber thread_ = runtime::kNoThread;  // guarded by mutex_
  int generation_ = 0;                                 // guarded by mutex_
  bool stopped_ = false;                               // guarded by mutex_
};

struct Shared {
  Target target;
  Counter bursts;  // bursts the racers have finished
  std::atomic<long long> sent{0};
  std::atomic<long long> taken{0};
  std::atomic<int> waits_missed{0};
};

void Race(Shared& shared) {
  int seen = 0;
  for (runtime::ThreadNumber thread = shared.target.Next(seen); thread != runtime::kNoThread;
       thread = shared.target.Next(seen)) {
    for (int k = 0; k < kBurst; ++k) {
      runtime::Post(kRaceEvent, 0, thread);
      runtime::Notify(7, thread, k);
      runtime::Input input;
      input.value = std::string(200, 'r');  // on the heap, for the leak checker
      runtime::PostInputTo(thread, 1, std::move(input));
    }
    shared.sent.fetch_add(3 * kBurst, std::memory_order_relaxed);
    shared.bursts.Add();
  }
}

// Takes the first message, then a few of what follows, and ends while the
// racers are still sending.
void EndWhilePosted(Shared& shared, int extra) {
  if (!runtime::WaitMessageFor(kDeadline)) {
    shared.waits_missed.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  long long taken = 1;
  for (int k = 0; k < extra; ++k) {
    if (runtime::TryMessage()) ++taken;
  }
  shared.taken.fetch_add(taken, std::memory_order_relaxed);
}

using StressThreadEnd = RuntimeFixture;

TEST_F(StressThreadEnd, WhatRacesAThreadsEndIsTakenOrDroppedAndNothingCrashes) {
  const Stopwatch watch;
  auto shared = std::make_shared<Shared>();
  std::vector<runtime::ThreadNumber> racers;
  for (int r = 0; r < kRacers; ++r) {
    racers.push_back(runtime::Start(
        "racer", [shared] { Race(*shared); }, 0));
    ASSERT_NE(racers.back(), runtime::kNoThread);
  }
  struct StopRacers {
    Shared& shared;
    ~StopRacers() { shared.target.Stop(); }
  } stop_racers{*shared};

  runtime::ThreadNumber last = runtime::kNoThread;
  for (int i = 0; i < kEnds; ++i) {
    last = runtime::Start(
        "ends while posted to", [shared, extra = i % 3] { EndWhilePosted(*shared, extra); }, 0);
    ASSERT_NE(last, runtime::kNoThread);
    shared->target.Set(last);
    ASSERT_TRUE(runtime::WaitEnded(last, kDeadline)) << "end " << i;
    // Both racers are done with this thread before the next one starts.
    ASSERT_TRUE(shared->bursts.WaitFor(kRacers * (i + 1))) << "end " << i;
  }
  shared->target.Stop();
  for (runtime::ThreadNumber racer : racers) ASSERT_TRUE(runtime::WaitEnded(racer, kDeadline));

  EXPECT_EQ(shared->waits_missed.load(), 0);
  EXPECT_GE(shared->taken.load(), kEnds) << "every thread took its first message";
  EXPECT_LE(shared->taken.load(), shared->sent.load());
  EXPECT_EQ(shared->sent.load(), static_cast<long long>(kEnds) * kRacers * kBurst * 3);

  // Once the thread has ended, whatever is sent to it is dropped.
  runtime::test::TraceSpy spy;
  runtime::Post(kRaceEvent, 0, last);
  runtime::Notify(7, last, 1);
  const std::string to = std::to_string(last);
  EXPECT_EQ(spy.Lines(),
            (std::vector<std::string>{
                "post {post: " + std::to_string(kRaceEvent) + ", control: 0, to: " + to + ", from: 1, dropped: true}",
                "notify {notify: 7, parameter: 1, to: " + to + ", from: 1, dropped: true}",
            }));
  watch.Report(std::to_string(kEnds) + " thread ends raced by " + std::to_string(shared->sent.load()) + " messages, " +
               std::to_string(shared->taken.load()) + " taken");
}

}  // namespace
}  // namespace stress
