/*
 * Keeps how each per-thread value is built and destroyed, under one mutex. A slot's number is its
 * index in slots_, so retiring only marks the entry: erasing slot 1 would turn slot 2 into slot 1.
 */
#include "runtime/thread/SlotTable.h"

namespace runtime::detail {

SlotTable& SlotTable::Get() {
  // Never destroyed: PerThread objects of other libraries unregister during
  // static destruction in an order we do not control.
  static SlotTable* table = new SlotTable();
  return *table;
}

std::size_t SlotTable::Register(SlotConstruct construct, SlotDestroy destroy, PerThreadBuild build) {
  std::lock_guard lock(mutex_);
  slots_.push_back(Slot{construct, destroy, build, false});
  return slots_.size() - 1;
}

void SlotTable::Retire(std::size_t slot) {
  std::lock_guard lock(mutex_);
  if (slot < slots_.size()) slots_[slot].retired = true;
}

// Returns a copy, because a later Register() may reallocate slots_ once the lock is released.
// Retired slots are returned too, with their flag set.
std::optional<Slot> SlotTable::Find(std::size_t slot) const {
  std::lock_guard lock(mutex_);
  if (slot >= slots_.size()) return std::nullopt;
  return slots_[slot];
}

std::vector<std::pair<std::size_t, Slot>> SlotTable::BuiltAtStart() const {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<std::size_t, Slot>> live;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& slot = slots_[i];
    if (!slot.retired && slot.build == PerThreadBuild::AtThreadStart) live.emplace_back(i, slot);
  }
  return live;
}

}  // namespace runtime::detail
