#pragma once
// The least a display can do: remember which windows are open, so that they
// can be asked to close, and keep no snapshot. Next to the headless display
// it shows what the windows and their threads cost without a screen's
// bookkeeping.

#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "runtime/display/Display.h"

namespace bench {

class WindowIdsDisplay final : public runtime::Display {
 public:
  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    std::lock_guard lock(mutex_);
    open_.insert(snapshot->id);
  }
  void WindowChanged(std::shared_ptr<const runtime::WindowSnapshot>) override {}
  void WindowClosed(std::uint64_t window) override {
    std::lock_guard lock(mutex_);
    open_.erase(window);
  }
  void MessageOpened(std::shared_ptr<const runtime::MessageRequest>) override {}
  void MessageClosed(runtime::MessageId) override {}

  std::vector<std::uint64_t> OpenWindows() const {
    std::lock_guard lock(mutex_);
    return {open_.begin(), open_.end()};
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::uint64_t> open_;  // guarded by mutex_
};

}  // namespace bench
