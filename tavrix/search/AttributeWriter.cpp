#include "tavrix/search/AttributeWriter.h"

#include <mutex>

namespace tavrix {
namespace {

std::mutex watcher_mutex;
AttributeWatcher* watcher = nullptr;  // guarded by watcher_mutex

}  // namespace

void AttributeWriter::Watch(AttributeWatcher* new_watcher) {
  std::lock_guard lock(watcher_mutex);
  watcher = new_watcher;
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
  // Held across the call, so that Watch(nullptr) cannot return while the old
  // watcher is still being called.
  std::lock_guard lock(watcher_mutex);
  if (watcher != nullptr) watcher->OnAttribute(runtime::ThisThread(), control, number, value);
}

}  // namespace tavrix
