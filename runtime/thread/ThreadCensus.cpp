#include "runtime/thread/ThreadCensus.h"

#include "runtime/base/Fatal.h"

namespace runtime::detail {

ThreadCensus& ThreadCensus::Get() {
  // Never destroyed: detached threads may still report their end while the
  // process exits.
  static ThreadCensus* census = new ThreadCensus();
  return *census;
}

void ThreadCensus::Born(std::int32_t thread) {
  busy_.fetch_add(1);
  std::lock_guard lock(mutex_);
  alive_.insert(thread);
}

void ThreadCensus::Died(std::int32_t thread) {
  {
    std::lock_guard lock(mutex_);
    alive_.erase(thread);
  }
  changed_.notify_all();
}

void ThreadCensus::BecameBusy() { busy_.fetch_add(1); }

void ThreadCensus::BecameIdle() {
  int before = busy_.fetch_sub(1);
  if (before <= 0) Fatal("busy count below zero");
  if (before == 1) {
    // Taking the lock orders this notification after a waiter's check of the
    // count, so the waiter cannot miss it.
    std::lock_guard lock(mutex_);
    changed_.notify_all();
  }
}

bool ThreadCensus::IsAlive(std::int32_t thread) const {
  std::lock_guard lock(mutex_);
  return alive_.count(thread) != 0;
}

std::vector<std::int32_t> ThreadCensus::Alive() const {
  std::lock_guard lock(mutex_);
  return {alive_.begin(), alive_.end()};
}

bool ThreadCensus::WaitIdle(std::chrono::milliseconds deadline) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, deadline, [this] { return busy_.load() == 0; });
}

bool ThreadCensus::WaitEnded(std::int32_t thread, std::chrono::milliseconds deadline) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, deadline, [&] { return alive_.count(thread) == 0; });
}

bool ThreadCensus::WaitAllEnded(std::chrono::milliseconds deadline) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, deadline, [this] { return alive_.empty(); });
}

}  // namespace runtime::detail
