#include "tavrix/search/AttributeWriter.h"

#include <atomic>
#include <mutex>

namespace tavrix {
namespace {

std::mutex watcher_mutex;
AttributeWatcher* watcher = nullptr;  // guarded by watcher_mutex
// Whether `watcher` is set, written under watcher_mutex: lets a write that no
// one watches (every write outside the tests) skip the lock.
std::atomic<bool> watched{false};

}  // namespace

void AttributeWriter::Watch(AttributeWatcher* new_watcher) {
  std::lock_guard lock(watcher_mutex);
  watcher = new_watcher;
  watched.store(new_watcher != nullptr, std::memory_order_release);
}

void AttributeWriter::Set(runtime::Window& window, int control, int number, std::int64_t value) {
  window.SetAttribute(control, number, value);
  Report(control, number, value);
}

void AttributeWriter::SetHide(runtime::Window& window, int control, bool hidden) {
  window.SetHide(control, hidden);
  Report(control, kHideAttribute, hidden ? 1 : 0);
}

void AttributeWriter::Report(int control, int number, std::int64_t value) {
  // A write that races with Watch may miss a watcher being set or see it
  // already gone; one that sees it set reads it again under the lock.
  if (!watched.load(std::memory_order_acquire)) return;
  // Held across the call, so that Watch(nullptr) cannot return while the old
  // watcher is still being called.
  std::lock_guard lock(watcher_mutex);
  if (watcher != nullptr) watcher->OnAttribute(runtime::ThisThread(), control, number, value);
}

}  // namespace tavrix
