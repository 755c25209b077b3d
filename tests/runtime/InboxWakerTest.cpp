/*
 * Checks the inbox waker, a callback that a thread sets for itself and that runs on the sender's
 * thread when a message is queued. OwnLoop shows the intended use: the waker only raises a counter
 * and signals, and the loop then drains the inbox on its own thread. The waker must be set before
 * the thread's number is given out, and it is removed by the same thread before that thread ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ThreadTestSupport.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"

namespace runtime::test {
namespace {

// A thread with a loop of its own (as a GUI thread has): it sleeps on its own
// condition and is woken by the inbox waker, then drains with TryMessage().
class OwnLoop {
 public:
  OwnLoop() {
    thread_ = std::thread([this] {
      // Set before the number is published below: a message sent earlier would raise no wake, and
      // the loop looks into the inbox only after one.
      SetInboxWaker([this] {
        {
          std::lock_guard lock(mutex_);
          ++wakes_;
        }
        woken_.notify_all();
      });
      number_.Put(ThisThread());
      Loop();
    });
  }
  ~OwnLoop() {
    {
      // Setting the flag under the mutex keeps the loop from testing it, missing the signal and
      // then sleeping for good. The join must come before the members go, as the thread uses them.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    woken_.notify_all();
    thread_.join();
  }

  ThreadNumber Number() { return *number_.Wait(); }
  // Waits until the loop has taken `count` messages in all.
  std::vector<std::string> WaitTaken(std::size_t count) {
    std::unique_lock lock(mutex_);
    woken_.wait_for(lock, kDeadline, [&] { return taken_.size() >= count; });
    return taken_;
  }
  int Wakes() {
    std::lock_guard lock(mutex_);
    return wakes_;
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      woken_.wait(lock, [this] { return stop_ || wakes_ > seen_wakes_; });
      if (stop_) break;
      // Noted before the drain, not after it: if a third wake comes while two are being handled, 3
      // > 2 starts another round. That round may find the inbox already empty, which does no harm.
      seen_wakes_ = wakes_;
      // Released while draining, so that a sender's waker, which needs this mutex, is not held up.
      lock.unlock();
      std::vector<std::string> drained;
      while (std::optional<Message> message = TryMessage()) drained.push_back(Describe(*message));
      lock.lock();
      taken_.insert(taken_.end(), drained.begin(), drained.end());
      woken_.notify_all();
    }
    lock.unlock();
    SetInboxWaker({});
  }

  std::thread thread_;
  Handoff<ThreadNumber> number_;
  std::mutex mutex_;
  // Shared by the loop and WaitTaken(), which wait for different things, hence notify_all()
  // throughout.
  std::condition_variable woken_;
  int wakes_ = 0;                   // guarded by mutex_
  int seen_wakes_ = 0;              // guarded by mutex_
  bool stop_ = false;               // guarded by mutex_
  std::vector<std::string> taken_;  // guarded by mutex_
};

TEST(InboxWaker, WakesAThreadWithItsOwnLoopForEveryMessageInOrder) {
  OwnLoop loop;
  const ThreadNumber number = loop.Number();
  Notify(1, number, 7);
  std::thread poster([&] { Post(99999, 0, number); });
  poster.join();
  Notify(2, number, 3);
  const std::vector<std::string> taken = loop.WaitTaken(3);
  ASSERT_EQ(taken.size(), 3u);
  // Only the start of the text is compared, as the number of the sending thread is not fixed here.
  EXPECT_EQ(taken[0].rfind("notify 1 parameter 7", 0), 0u) << taken[0];
  EXPECT_EQ(taken[1].rfind("event 99999 control 0", 0), 0u) << taken[1];
  EXPECT_EQ(taken[2].rfind("notify 2 parameter 3", 0), 0u) << taken[2];
  EXPECT_EQ(loop.Wakes(), 3);
}

TEST(InboxWaker, RemovedWakerIsNotCalledAgain) {
  std::atomic<int> calls{0};
  Handoff<ThreadNumber> number;
  Gate removed, posted;
  std::thread own([&] {
    SetInboxWaker([&] { ++calls; });
    number.Put(ThisThread());
    posted.Wait();
    SetInboxWaker({});
    removed.Open();
    // May or may not find the second notification, which races with this loop; only the number of
    // waker calls matters.
    while (TryMessage()) {
    }
  });
  const ThreadNumber receiver = *number.Wait();
  Notify(1, receiver, 0);
  EXPECT_EQ(calls.load(), 1) << "the waker runs on the posting thread before the post returns";
  posted.Open();
  ASSERT_TRUE(removed.Wait());
  Notify(2, receiver, 0);
  own.join();
  EXPECT_EQ(calls.load(), 1);
}

}  // namespace
}  // namespace runtime::test
