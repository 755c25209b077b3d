#pragma once
// Number -> record of every runtime thread that has not ended, and the giving
// out of numbers: 1 to the main program's thread, 2 and up to everything else,
// never reused.

#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <unordered_map>

#include "runtime/thread/ThreadRecord.h"

namespace runtime::detail {

class ThreadRegistry {
 public:
  static ThreadRegistry& Get();

  // True for the one caller that becomes thread 1.
  bool ClaimMainNumber();
  bool MainNumberTaken() const;
  ThreadNumber NextNumber();

  void Add(std::shared_ptr<ThreadRecord> record);
  void Remove(ThreadNumber number);
  // The record of a thread that has not ended, or null.
  std::shared_ptr<ThreadRecord> Find(ThreadNumber number) const;

 private:
  ThreadRegistry() = default;

  std::atomic<bool> main_taken_{false};
  std::atomic<ThreadNumber> next_number_{kMainThread + 1};
  mutable std::shared_mutex mutex_;
  std::unordered_map<ThreadNumber, std::shared_ptr<ThreadRecord>> records_;  // guarded by mutex_
};

}  // namespace runtime::detail
