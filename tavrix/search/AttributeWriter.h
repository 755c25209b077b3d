#pragma once
// Writes the tree window's runtime attributes and its Hide attribute, and lets
// a test watch those writes in their order. A display cannot show that order:
// it sees the window only once its loop waits again, after the whole sequence
// of an event has been written.
//
// The writes run on the window's thread, like every window operation. A
// watcher is called on that thread, synchronously, and must be thread-safe;
// Watch(nullptr) returns once no call into the old watcher is running.

#include <cstdint>

#include "runtime/thread/Thread.h"
#include "runtime/window/Window.h"

namespace tavrix {

// The number under which a write of the Hide attribute is reported.
inline constexpr int kHideAttribute = -1;

class AttributeWatcher {
 public:
  virtual ~AttributeWatcher() = default;
  virtual void OnAttribute(runtime::ThreadNumber thread, int control, int number, std::int64_t value) = 0;
};

class AttributeWriter {
 public:
  static void Watch(AttributeWatcher* watcher);

  static void Set(runtime::Window& window, int control, int number, std::int64_t value);
  static void SetHide(runtime::Window& window, int control, bool hidden);

 private:
  static void Report(int control, int number, std::int64_t value);
};

}  // namespace tavrix
