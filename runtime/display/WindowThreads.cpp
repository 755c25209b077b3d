/*
 * Hands out window ids from an atomic counter and keeps one map of window id to thread, created on
 * first use and shared by the functions below.
 */
#include "runtime/display/WindowThreads.h"

#include <atomic>

#include "runtime/thread/LockedMap.h"

namespace runtime::detail {
namespace {

std::atomic<WindowId> next_window_id{1};

using Registry = LockedMap<WindowId, ThreadNumber>;

Registry& TheRegistry() {
  // Never destroyed: displays may still post input while the process ends.
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

// Gives the value before the add, so 1 comes first; relaxed order suffices because uniqueness
// needs only the atomic add.
WindowId NextWindowId() { return next_window_id.fetch_add(1, std::memory_order_relaxed); }

void RegisterWindow(WindowId window, ThreadNumber thread) { TheRegistry().Set(window, thread); }

void UnregisterWindow(WindowId window) { TheRegistry().Erase(window); }

std::optional<ThreadNumber> WindowThread(WindowId window) { return TheRegistry().Find(window); }

std::vector<std::pair<WindowId, ThreadNumber>> RegisteredWindows() { return TheRegistry().Entries(); }

}  // namespace runtime::detail
