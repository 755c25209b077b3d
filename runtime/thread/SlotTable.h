#pragma once
// The registered per-thread values (PerThread<T>): how to build and destroy
// each. Slots are numbered in registration order and never reused, so a
// thread's context can index its values by slot.

#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/thread/PerThread.h"

namespace runtime::detail {

struct Slot {
  SlotConstruct construct = nullptr;
  SlotDestroy destroy = nullptr;
  bool retired = false;  // its PerThread is gone
};

class SlotTable {
 public:
  static SlotTable& Get();

  std::size_t Register(SlotConstruct construct, SlotDestroy destroy);
  void Retire(std::size_t slot);
  std::optional<Slot> Find(std::size_t slot) const;
  // The slots registered so far, for a thread that is starting.
  std::vector<std::pair<std::size_t, Slot>> Live() const;

 private:
  SlotTable() = default;

  mutable std::mutex mutex_;
  std::vector<Slot> slots_;  // guarded by mutex_
};

}  // namespace runtime::detail
