#include "runtime/thread/PerThread.h"

#include "runtime/thread/SlotTable.h"
#include "runtime/thread/ThreadContext.h"

namespace runtime::detail {

std::size_t RegisterSlot(SlotConstruct construct, SlotDestroy destroy, PerThreadBuild build) {
  return SlotTable::Get().Register(construct, destroy, build);
}

void UnregisterSlot(std::size_t slot) {
  // The calling thread's own copy goes with its PerThread; other threads must
  // have ended by now, as PerThread's contract asks.
  if (ThreadContext* context = ThreadContext::CurrentOrNull()) context->DestroyValue(slot);
  SlotTable::Get().Retire(slot);
}

void* SlotValue(std::size_t slot) {
  if (ThreadContext* context = ThreadContext::CurrentOrNull()) {
    if (void* value = context->BuiltValue(slot)) return value;
  }
  return ThreadContext::Current().BuildValue(slot);
}

}  // namespace runtime::detail
