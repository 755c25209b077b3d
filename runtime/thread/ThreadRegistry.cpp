#include "runtime/thread/ThreadRegistry.h"

#include <mutex>
#include <utility>

namespace runtime::detail {

ThreadRegistry& ThreadRegistry::Get() {
  // Never destroyed: detached threads may post while the process exits.
  static ThreadRegistry* registry = new ThreadRegistry();
  return *registry;
}

bool ThreadRegistry::ClaimMainNumber() { return !main_taken_.exchange(true); }

bool ThreadRegistry::MainNumberTaken() const { return main_taken_.load(); }

ThreadNumber ThreadRegistry::NextNumber() { return next_number_.fetch_add(1); }

void ThreadRegistry::Add(std::shared_ptr<ThreadRecord> record) {
  std::unique_lock lock(mutex_);
  ThreadNumber number = record->Number();
  records_.emplace(number, std::move(record));
}

void ThreadRegistry::Remove(ThreadNumber number) {
  std::shared_ptr<ThreadRecord> removed;
  {
    std::unique_lock lock(mutex_);
    auto it = records_.find(number);
    if (it == records_.end()) return;
    removed = std::move(it->second);
    records_.erase(it);
  }
}

std::shared_ptr<ThreadRecord> ThreadRegistry::Find(ThreadNumber number) const {
  std::shared_lock lock(mutex_);
  auto it = records_.find(number);
  return it == records_.end() ? nullptr : it->second;
}

}  // namespace runtime::detail
