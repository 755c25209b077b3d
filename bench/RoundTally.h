#pragma once
// Receivers tell the benchmark's thread when they have handled their share of
// a round; the benchmark's thread waits for all shares. Each receiver keeps
// its own count of what is left of its share, so the only shared write is one
// per share, and the count costs the receiver next to nothing.

#include <atomic>
#include <cstdint>

namespace bench {

class RoundTally {
 public:
  explicit RoundTally(std::int64_t share) : share_(share) {}

  // On a receiver's thread, with that receiver's own count, which starts at 0.
  void Handled(std::int64_t& left) {
    if (left == 0) left = share_;
    if (--left == 0) {
      finished_.fetch_add(1, std::memory_order_release);
      finished_.notify_all();
    }
  }
  // Waits until `shares` shares have been handled since the tally began.
  void AwaitTotal(int shares) const {
    for (int now = finished_.load(std::memory_order_acquire); now < shares;
         now = finished_.load(std::memory_order_acquire)) {
      finished_.wait(now);
    }
  }

 private:
  const std::int64_t share_;
  std::atomic<int> finished_{0};
};

}  // namespace bench
