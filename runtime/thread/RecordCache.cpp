/*
 * The slow path of a post: a cache miss takes a shared reference from the registry, and a dropped
 * delivery gives it back.
 */
#include "runtime/thread/RecordCache.h"

#include <utility>

#include "runtime/thread/ThreadRegistry.h"

namespace runtime::detail {

ThreadRecord* RecordCache::Refill(ThreadNumber thread) {
  std::shared_ptr<ThreadRecord> record = Lookup(thread);
  if (!record) return nullptr;
  // Threads 3 and 11 share entry 3, so the later one evicts the earlier.
  Entry& entry = entries_[IndexOf(thread)];
  entry.number = thread;
  entry.record = std::move(record);
  return entry.record.get();
}

void RecordCache::Forget(ThreadNumber thread) {
  Entry& entry = entries_[IndexOf(thread)];
  if (entry.number != thread) return;
  entry.number = kNoThread;
  entry.record.reset();
}

std::shared_ptr<ThreadRecord> RecordCache::Lookup(ThreadNumber thread) { return ThreadRegistry::Get().Find(thread); }

}  // namespace runtime::detail
