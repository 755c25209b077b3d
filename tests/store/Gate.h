#pragma once
// A door threads wait at until it opens, for the tests that hold one caller
// of a store in the middle of its work while another goes on; every wait has
// a deadline, so that a lost opening fails the test instead of hanging it.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace storetest {

class Gate {
 public:
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  bool Wait(std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    return opened_.wait_for(lock, deadline, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;  // guarded by mutex_
};

}  // namespace storetest
