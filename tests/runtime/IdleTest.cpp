// WaitIdle(): every started thread waiting on an empty inbox or in a modal wait.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ThreadTestSupport.h"

namespace runtime::test {
namespace {

using Idle = ThreadsTest;

// Handles events until the stop event; each event adds to `handled`.
ThreadNumber StartCounter(std::atomic<int>& handled) {
  return Start(
      "counter",
      [&handled] {
        for (Message message = WaitMessage(); !IsStop(message); message = WaitMessage()) ++handled;
      },
      0);
}

TEST_F(Idle, WaitIdleAfterAPostWaitsUntilTheReceiverHandledIt) {
  std::atomic<int> handled{0};
  ThreadNumber receiver = StartCounter(handled);
  // Each round posts to a receiver that is asleep: the post alone must make it
  // busy, or WaitIdle() would return before the receiver woke.
  for (int round = 1; round <= 300; ++round) {
    ASSERT_TRUE(WaitIdle(kDeadline)) << round;
    ASSERT_EQ(handled.load(), round - 1) << round;
    Post(round, 0, receiver);
  }
  ASSERT_TRUE(WaitIdle(kDeadline));
  EXPECT_EQ(handled.load(), 300);
  Post(kStopEvent, 0, receiver);
  EXPECT_TRUE(WaitEnded(receiver, kDeadline));
}

TEST_F(Idle, OfTwoPostsRacingToWakeASleeperEachWaitsForItsOwnMessage) {
  // The first post to find the receiver asleep wakes it; a second one right
  // behind finds it awake. WaitIdle after the second must still wait for the
  // second's message, however far the first has got with its wake.
  constexpr int kRounds = 3000;
  std::vector<std::atomic<bool>> seen(2 * kRounds + 2);
  ThreadNumber receiver = Start(
      "receiver",
      [&] {
        for (Message message = WaitMessage(); !IsStop(message); message = WaitMessage()) {
          seen[std::get<EventMessage>(message).event].store(true);
        }
      },
      0);
  std::atomic<int> round{0};
  std::atomic<bool> quit{false};
  std::thread rival([&] {
    for (int done = 0; !quit.load();) {
      const int now = round.load();
      if (now == done) continue;
      done = now;
      Post(2 * now, 0, receiver);
    }
  });
  for (int r = 1; r <= kRounds; ++r) {
    ASSERT_TRUE(WaitIdle(kDeadline)) << r;
    round.store(r);
    Post(2 * r + 1, 0, receiver);
    ASSERT_TRUE(WaitIdle(kDeadline)) << r;
    ASSERT_TRUE(seen[2 * r + 1].load()) << "round " << r;
    while (!seen[2 * r].load()) std::this_thread::yield();
  }
  quit.store(true);
  rival.join();
  Post(kStopEvent, 0, receiver);
  EXPECT_TRUE(WaitEnded(receiver, kDeadline));
}

TEST_F(Idle, AReceiverStillHandlingIsBusy) {
  Gate release;
  Log handled;
  ThreadNumber receiver = Start(
      "slow receiver",
      [&] {
        for (Message message = WaitMessage(); !IsStop(message); message = WaitMessage()) {
          handled.Add(Describe(message));
          release.Wait();
        }
      },
      0);
  ASSERT_TRUE(WaitIdle(kDeadline));
  for (int event = 1; event <= 3; ++event) Post(event, 0, receiver);
  EXPECT_FALSE(WaitIdle(kNotHappening)) << "the receiver is still at its first event";
  release.Open();
  ASSERT_TRUE(WaitIdle(kDeadline));
  EXPECT_EQ(handled.Lines(), (std::vector<std::string>{"event 1 control 0 from 1", "event 2 control 0 from 1",
                                                       "event 3 control 0 from 1"}));
  Post(kStopEvent, 0, receiver);
  EXPECT_TRUE(WaitEnded(receiver, kDeadline));
}

TEST_F(Idle, AThreadThatNeverWaitsKeepsWaitIdleFalseUntilItEnds) {
  Gate finish;
  ThreadNumber busy = Start(
      "never waits", [&] { finish.Wait(); }, 0);
  EXPECT_FALSE(WaitIdle(kNotHappening));
  finish.Open();
  EXPECT_TRUE(WaitEnded(busy, kDeadline));
  // Ended threads and this adopted thread do not count.
  EXPECT_TRUE(WaitIdle(kNotHappening));
}

TEST_F(Idle, ThreadsStartedFromAHandlerAreWaitedForToo) {
  // A receiver that starts a worker for each event: WaitIdle() after the post
  // covers the worker as well, as it is busy from its Start() on.
  std::atomic<int> worked{0};
  ThreadNumber receiver = Start(
      "launcher",
      [&] {
        for (Message message = WaitMessage(); !IsStop(message); message = WaitMessage()) {
          Start(
              "worker", [&] { ++worked; }, 0);
        }
      },
      0);
  for (int i = 1; i <= 20; ++i) {
    Post(i, 0, receiver);
    ASSERT_TRUE(WaitIdle(kDeadline));
    ASSERT_EQ(worked.load(), i);
  }
  Post(kStopEvent, 0, receiver);
}

}  // namespace
}  // namespace runtime::test
