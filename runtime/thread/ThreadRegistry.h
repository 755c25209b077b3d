#pragma once
// Number -> record of every runtime thread that has not ended, and the giving
// out of numbers: 1 to the main program's thread, 2 and up to everything else,
// never reused.
//
// The map is cut into shards by number, each behind a lock of its own: a
// thread that starts thousands of threads and the new threads looking up the
// ones they post to for the first time then seldom meet on the same lock.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "runtime/base/Export.h"
#include "runtime/base/Lock.h"
#include "runtime/thread/ThreadRecord.h"

namespace runtime::detail {

class TAVRT_API ThreadRegistry {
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

  static constexpr std::size_t kShards = 64;
  struct alignas(64) Shard {
    mutable Lock mutex;
    std::unordered_map<ThreadNumber, std::shared_ptr<ThreadRecord>> records;  // guarded by mutex
  };
  Shard& ShardOf(ThreadNumber number) const { return shards_[static_cast<std::uint32_t>(number) % kShards]; }

  std::atomic<bool> main_taken_{false};
  std::atomic<ThreadNumber> next_number_{kMainThread + 1};
  mutable std::array<Shard, kShards> shards_;
};

}  // namespace runtime::detail
