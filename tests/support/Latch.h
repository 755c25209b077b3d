#pragma once
// A count that threads bring down and wait on until it reaches zero, as
// std::latch does, for tests that let several threads go at once. Not
// std::latch itself: MinGW's standard library waits on an atomic through a
// pool of its own that misses a wake now and then, and a test waiting there
// on Windows hangs.

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace testsupport {

class Latch {
 public:
  explicit Latch(std::ptrdiff_t count) : left_(count) {}
  Latch(const Latch&) = delete;
  Latch& operator=(const Latch&) = delete;

  void arrive_and_wait() {
    std::unique_lock lock(mutex_);
    if (--left_ <= 0) {
      reached_zero_.notify_all();
      return;
    }
    reached_zero_.wait(lock, [this] { return left_ <= 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable reached_zero_;
  std::ptrdiff_t left_;  // guarded by mutex_
};

}  // namespace testsupport
