#pragma once
// Plain threads that each run one round of sending whenever Go() is called,
// the same for every inbox under comparison.

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace bench {

class SenderGang {
 public:
  using Round = std::function<void(int sender)>;

  SenderGang(int count, Round round) : round_(std::move(round)) {
    for (int sender = 0; sender < count; ++sender) {
      threads_.emplace_back([this, sender] { Loop(sender); });
    }
  }
  ~SenderGang() {
    rounds_.store(kStop);
    rounds_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  SenderGang(const SenderGang&) = delete;
  SenderGang& operator=(const SenderGang&) = delete;

  // Every sender runs one more round. The caller waits for the receivers to
  // have it all before the next Go().
  void Go() {
    rounds_.fetch_add(1);
    rounds_.notify_all();
  }

 private:
  static constexpr int kStop = -1;

  void Loop(int sender) {
    int done = 0;
    for (;;) {
      rounds_.wait(done);
      const int now = rounds_.load();
      if (now == kStop) return;
      for (; done < now; ++done) round_(sender);
    }
  }

  const Round round_;
  std::atomic<int> rounds_{0};
  std::vector<std::thread> threads_;
};

}  // namespace bench
