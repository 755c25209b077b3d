#include "runtime/thread/RecordCache.h"

#include <utility>

#include "runtime/thread/ThreadRegistry.h"

namespace runtime::detail {

Delivery RecordCache::Deliver(ThreadNumber thread, Message&& message) {
  if (delivering_) {
    // Receiver gone: the message is dropped.
    auto record = ThreadRegistry::Get().Find(thread);
    return record ? record->Push(std::move(message)) : Delivery::Dropped;
  }
  Entry& entry = entries_[static_cast<std::size_t>(static_cast<std::uint32_t>(thread)) % kEntries];
  if (entry.number != thread) {
    auto record = ThreadRegistry::Get().Find(thread);
    // Receiver gone (or never there): the message is dropped.
    if (!record) return Delivery::Dropped;
    entry.number = thread;
    entry.record = std::move(record);
  }
  struct Delivering {
    explicit Delivering(bool& flag) : flag(flag) { flag = true; }
    ~Delivering() { flag = false; }
    bool& flag;
  };
  Delivery delivery;
  {
    Delivering inside(delivering_);
    delivery = entry.record->Push(std::move(message));
  }
  if (delivery == Delivery::Dropped) {
    // It has ended: nothing more will reach it.
    entry.number = kNoThread;
    entry.record.reset();
  }
  return delivery;
}

}  // namespace runtime::detail
