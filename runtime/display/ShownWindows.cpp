#include "runtime/display/ShownWindows.h"

#include <algorithm>

namespace runtime {

void ShownWindows::Open(std::shared_ptr<const WindowSnapshot> snapshot) {
  const std::uint64_t id = snapshot->id;
  const ThreadNumber thread = snapshot->thread;
  std::shared_ptr<const WindowSnapshot> dropped;  // freed after the lock
  std::uint64_t order = 0;
  {
    WindowShard& shard = ShardOf(id);
    std::lock_guard lock(shard.mutex);
    auto [found, added] = shard.windows.try_emplace(id);
    if (!added) {
      dropped = std::exchange(found->second.snapshot, std::move(snapshot));
      return;
    }
    order = next_order_.fetch_add(1, std::memory_order_relaxed);
    found->second = Shown{std::move(snapshot), order, thread};
  }
  ThreadShard& shard = StackShardOf(thread);
  std::lock_guard lock(shard.mutex);
  Stack& stack = shard.threads[thread];
  // Orders grow, so a thread's own windows arrive in order; only a window
  // opened for the thread from elsewhere could need a place further down.
  const auto place = std::upper_bound(stack.begin(), stack.end(), std::make_pair(order, id));
  stack.insert(place, {order, id});
  layout_.fetch_add(1, std::memory_order_release);
}

void ShownWindows::Change(std::shared_ptr<const WindowSnapshot> snapshot) {
  WindowShard& shard = ShardOf(snapshot->id);
  std::shared_ptr<const WindowSnapshot> dropped;  // freed after the lock
  std::lock_guard lock(shard.mutex);
  const auto found = shard.windows.find(snapshot->id);
  // A change of a window that was never opened here (or has closed) has
  // nothing to show.
  if (found == shard.windows.end()) {
    dropped = std::move(snapshot);
  } else if (found->second.snapshot->version < snapshot->version) {
    dropped = std::exchange(found->second.snapshot, std::move(snapshot));
  } else {
    dropped = std::move(snapshot);
  }
}

void ShownWindows::Close(std::uint64_t id) {
  WindowShard& window_shard = ShardOf(id);
  ThreadNumber thread = kNoThread;
  std::uint64_t order = 0;
  {
    std::lock_guard lock(window_shard.mutex);
    const auto found = window_shard.windows.find(id);
    if (found == window_shard.windows.end()) return;
    thread = found->second.thread;
    order = found->second.order;
  }
  {
    ThreadShard& shard = StackShardOf(thread);
    std::lock_guard lock(shard.mutex);
    const auto stack = shard.threads.find(thread);
    if (stack != shard.threads.end()) {
      std::erase(stack->second, std::make_pair(order, id));
      if (stack->second.empty()) shard.threads.erase(stack);
    }
  }
  std::shared_ptr<const WindowSnapshot> dropped;  // freed after the lock
  std::lock_guard lock(window_shard.mutex);
  const auto found = window_shard.windows.find(id);
  if (found == window_shard.windows.end()) return;
  dropped = std::move(found->second.snapshot);
  window_shard.windows.erase(found);
  layout_.fetch_add(1, std::memory_order_release);
}

std::shared_ptr<const WindowSnapshot> ShownWindows::Find(std::uint64_t id) const {
  const WindowShard& shard = ShardOf(id);
  std::lock_guard lock(shard.mutex);
  const auto found = shard.windows.find(id);
  return found == shard.windows.end() ? nullptr : found->second.snapshot;
}

ShownWindows::Stack ShownWindows::StackOf(ThreadNumber thread) const {
  const ThreadShard& shard = StackShardOf(thread);
  std::lock_guard lock(shard.mutex);
  const auto found = shard.threads.find(thread);
  return found == shard.threads.end() ? Stack() : found->second;
}

std::shared_ptr<const WindowSnapshot> ShownWindows::Top(ThreadNumber thread) const {
  const Stack stack = StackOf(thread);
  // A window missing from its shard closed after the stack was read: the
  // one below it is on top now.
  for (auto at = stack.rbegin(); at != stack.rend(); ++at) {
    if (auto snapshot = Find(at->second)) return snapshot;
  }
  return nullptr;
}

std::shared_ptr<const WindowSnapshot> ShownWindows::Bottom(ThreadNumber thread) const {
  const Stack stack = StackOf(thread);
  // Likewise, the one above a window that closed meanwhile is at the bottom.
  for (const auto& [order, id] : stack) {
    if (auto snapshot = Find(id)) return snapshot;
  }
  return nullptr;
}

std::vector<std::shared_ptr<const WindowSnapshot>> ShownWindows::All() const {
  std::vector<std::pair<std::uint64_t, std::shared_ptr<const WindowSnapshot>>> ordered;
  {
    // Every shard at once, so that the list is one moment's: a window that
    // closed is never shown next to one opened after it. Other members hold
    // one window shard at most, so taking them all in order cannot deadlock.
    std::array<std::unique_lock<detail::Lock>, kShards> locks;
    for (std::size_t i = 0; i < kShards; ++i) locks[i] = std::unique_lock(windows_[i].mutex);
    for (const WindowShard& shard : windows_) {
      for (const auto& [id, shown] : shard.windows) ordered.emplace_back(shown.order, shown.snapshot);
    }
  }
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::shared_ptr<const WindowSnapshot>> all;
  all.reserve(ordered.size());
  for (auto& [order, snapshot] : ordered) all.push_back(std::move(snapshot));
  return all;
}

}  // namespace runtime
