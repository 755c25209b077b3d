#pragma once
// The textbook inbox the runtime's is compared with: a deque behind a mutex,
// a condition variable for the sleeping owner, one message per lock.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace bench {

template <class T>
class MutexInbox {
 public:
  void Push(T value) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(value));
    }
    ready_.notify_one();
  }
  T Pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !queue_.empty(); });
    T value = std::move(queue_.front());
    queue_.pop_front();
    return value;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<T> queue_;  // guarded by mutex_
};

}  // namespace bench
