#pragma once
// Which started threads are alive and how many of them are busy, for
// WaitIdle(), WaitEnded() and WaitAllEnded(). Adopted threads never appear
// here. Waiters sleep on a condition variable that is notified when the busy
// count reaches zero or a thread ends; nobody polls.
//
// The busy count is an atomic so that the hot path (a post waking a sleeping
// receiver, a receiver going back to sleep) takes no lock unless the count
// reaches zero. A started thread's count falls when it has marked itself
// asleep (or modal) and rises again from the one post (or answer) that finds
// it so, before that post lets it run; so each fall is matched by a rise that
// comes before the thread's next fall, and the count never goes below zero.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "runtime/base/Export.h"

namespace runtime::detail {

class TAVRT_API ThreadCensus {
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
