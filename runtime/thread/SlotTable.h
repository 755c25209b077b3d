#pragma once
// The registered per-thread values (PerThread<T>): how to build and destroy
// each. Slots are numbered in registration order and never reused, so a
// thread's context can index its values by slot.

#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/thread/PerThread.h"

namespace runtime::detail {

struct TAVRT_API Slot {
  SlotConstruct construct = nullptr;
  SlotDestroy destroy = nullptr;
  PerThreadBuild build = PerThreadBuild::AtThreadStart;
  bool retired = false;  // its PerThread is gone
};

class TAVRT_API SlotTable {
 public:
  static SlotTable& Get();

  std::size_t Register(SlotConstruct construct, SlotDestroy destroy, PerThreadBuild build);
  void Retire(std::size_t slot);
  std::optional<Slot> Find(std::size_t slot) const;
  // The slots registered so far whose values a thread builds as it starts.
  std::vector<std::pair<std::size_t, Slot>> BuiltAtStart() const;

 private:
  SlotTable() = default;

  mutable std::mutex mutex_;
  std::vector<Slot> slots_;  // guarded by mutex_
};

}  // namespace runtime::detail
