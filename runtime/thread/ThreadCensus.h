#pragma once
// Which started threads are alive and how many of them are busy, for
// WaitIdle(), WaitEnded() and WaitAllEnded(). Adopted threads never appear
// here. Waiters sleep on a condition variable that is notified when the busy
// count reaches zero or a thread ends; nobody polls.
//
// The busy count is an atomic so that the hot path (a post waking a sleeping
// receiver, a receiver going back to sleep) takes no lock unless the count
// reaches zero. It is changed only under the thread's own record lock
// (ThreadRecord), which is why it never goes below zero.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

namespace runtime::detail {

class ThreadCensus {
 public:
  static ThreadCensus& Get();

  // A started thread is registered busy and alive before Start() returns.
  void Born(std::int32_t thread);
  // Its end (or its withdrawn start) once nothing of it is left.
  void Died(std::int32_t thread);

  void BecameBusy();
  void BecameIdle();

  bool IsAlive(std::int32_t thread) const;
  std::vector<std::int32_t> Alive() const;
  bool WaitIdle(std::chrono::milliseconds deadline) const;
  bool WaitEnded(std::int32_t thread, std::chrono::milliseconds deadline) const;
  bool WaitAllEnded(std::chrono::milliseconds deadline) const;

 private:
  ThreadCensus() = default;

  std::atomic<int> busy_{0};
  mutable std::mutex mutex_;
  // Notified when busy_ reaches zero and when a thread leaves alive_.
  mutable std::condition_variable changed_;
  std::set<std::int32_t> alive_;  // guarded by mutex_
};

}  // namespace runtime::detail
