#pragma once
// The latest snapshot of every window a display shows, found by window id,
// and for each thread its open windows in the order they opened, so that the
// one on top (opened last) is found without looking at the others. Any
// thread may call any member at any time.
//
// Windows live in shards by id, each with its own lock, so that thousands of
// window threads publishing at once rarely meet on a lock; a change of a
// window takes only its own shard's lock. A snapshot that is replaced or
// dropped is freed after the lock is let go.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/base/Lock.h"
#include "runtime/display/Snapshot.h"

namespace runtime {

class TAVRT_API ShownWindows {
 public:
  // A window that is open already keeps its place in the opening order.
  void Open(std::shared_ptr<const WindowSnapshot> snapshot);
  // Keeps the newer of the two snapshots; a window not open here is ignored.
  void Change(std::shared_ptr<const WindowSnapshot> snapshot);
  void Close(std::uint64_t id);

  std::shared_ptr<const WindowSnapshot> Find(std::uint64_t id) const;  // nullptr when not open
  // The window opened last on `thread` that is still open; nullptr for none.
  std::shared_ptr<const WindowSnapshot> Top(ThreadNumber thread) const;
  // The window opened first on `thread` that is still open; nullptr for none.
  std::shared_ptr<const WindowSnapshot> Bottom(ThreadNumber thread) const;
  // Every open window, in the order they opened.
  std::vector<std::shared_ptr<const WindowSnapshot>> All() const;
  // A number that grows whenever a window opens or closes. Read before All(),
  // so long as it gives the same number All() gives the same windows in the
  // same order (their snapshots may be newer).
  std::uint64_t Layout() const { return layout_.load(std::memory_order_acquire); }

 private:
  static constexpr std::size_t kShards = 64;

  struct TAVRT_API Shown {
    std::shared_ptr<const WindowSnapshot> snapshot;
    std::uint64_t order = 0;  // place in the opening order
    ThreadNumber thread = kNoThread;
  };
  struct alignas(64) WindowShard {
    mutable detail::Lock mutex;
    std::unordered_map<std::uint64_t, Shown> windows;  // guarded by mutex
  };
  // A thread's open windows as (order, id), oldest first; a thread seldom
  // has more than a few.
  using Stack = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
  struct alignas(64) ThreadShard {
    mutable detail::Lock mutex;
    std::unordered_map<ThreadNumber, Stack> threads;  // guarded by mutex
  };

  // A copy of the thread's open windows; a thread has few.
  Stack StackOf(ThreadNumber thread) const;

  WindowShard& ShardOf(std::uint64_t id) { return windows_[id % kShards]; }
  const WindowShard& ShardOf(std::uint64_t id) const { return windows_[id % kShards]; }
  ThreadShard& StackShardOf(ThreadNumber thread) { return threads_[static_cast<std::uint32_t>(thread) % kShards]; }
  const ThreadShard& StackShardOf(ThreadNumber thread) const {
    return threads_[static_cast<std::uint32_t>(thread) % kShards];
  }

  // A window is in its thread's stack only while it is in its window shard:
  // Open() fills the shard first, Close() empties the stack first. Neither
  // lock is taken while holding the other.
  std::array<WindowShard, kShards> windows_;
  std::array<ThreadShard, kShards> threads_;
  std::atomic<std::uint64_t> next_order_{1};
  // Raised after a window is in both its shards, and after it left them.
  std::atomic<std::uint64_t> layout_{0};
};

}  // namespace runtime
