/*
 * Gives out thread numbers from two atomics and keeps the records in locked shards. Add(),
 * Remove() and Find() lock just the shard their number selects: 2 and 66 share one, 2 and 3 do
 * not. Find() hands back shared ownership, so a record outlives its removal while a caller holds
 * it.
 */
#include "runtime/thread/ThreadRegistry.h"

#include <mutex>
#include <utility>

namespace runtime::detail {

ThreadRegistry& ThreadRegistry::Get() {
  // Never destroyed: detached threads may post while the process exits.
  static ThreadRegistry* registry = new ThreadRegistry();
  return *registry;
}

// The exchange reads and sets in one step, so of two racing callers just one sees false.
bool ThreadRegistry::ClaimMainNumber() { return !main_taken_.exchange(true); }

bool ThreadRegistry::MainNumberTaken() const { return main_taken_.load(); }

ThreadNumber ThreadRegistry::NextNumber() { return next_number_.fetch_add(1); }

void ThreadRegistry::Add(std::shared_ptr<ThreadRecord> record) {
  // Read before the record is moved from below.
  const ThreadNumber number = record->Number();
  Shard& shard = ShardOf(number);
  std::lock_guard lock(shard.mutex);
  shard.records.emplace(number, std::move(record));
}

void ThreadRegistry::Remove(ThreadNumber number) {
  std::shared_ptr<ThreadRecord> removed;
  {
    Shard& shard = ShardOf(number);
    std::lock_guard lock(shard.mutex);
    auto it = shard.records.find(number);
    if (it == shard.records.end()) return;
    removed = std::move(it->second);
    shard.records.erase(it);
  }
  // The record may go here, outside the lock.
}

std::shared_ptr<ThreadRecord> ThreadRegistry::Find(ThreadNumber number) const {
  const Shard& shard = ShardOf(number);
  std::lock_guard lock(shard.mutex);
  auto it = shard.records.find(number);
  return it == shard.records.end() ? nullptr : it->second;
}

}  // namespace runtime::detail
