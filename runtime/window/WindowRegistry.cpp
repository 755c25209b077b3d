/*
 * Hands out window ids and keeps one process-wide map from id to owning thread. Each access to the
 * map takes the mutex, and a lookup returns a copy, so nothing points into the map once the lock
 * is released. The list of a thread's windows is thread_local and needs no lock.
 */
#include "runtime/window/WindowRegistry.h"

#include <atomic>
#include <map>
#include <mutex>

namespace runtime::detail {
namespace {

std::atomic<WindowId> next_window_id{1};

struct Registry {
  std::mutex mutex;
  std::map<WindowId, ThreadNumber> threads;  // guarded by mutex
};

Registry& TheRegistry() {
  // Never destroyed: displays may still post input while the process ends.
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

// Relaxed order is enough, since only uniqueness matters; ids start at 1.
WindowId NextWindowId() { return next_window_id.fetch_add(1, std::memory_order_relaxed); }

void RegisterWindow(WindowId window, ThreadNumber thread) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.threads[window] = thread;
}

void UnregisterWindow(WindowId window) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.threads.erase(window);
}

std::optional<ThreadNumber> WindowThread(WindowId window) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.threads.find(window);
  if (found == registry.threads.end()) return std::nullopt;
  return found->second;
}

std::vector<Window*>& ThreadWindows() {
  thread_local std::vector<Window*> windows;
  return windows;
}

}  // namespace runtime::detail
