#pragma once
// The records a thread has posted to lately, so that a post takes no
// registry lock and touches no count shared with other posters. Thread
// numbers are never reused, so an entry is never wrong: the record of a
// thread that has ended drops what is posted to it, and is let go then.
//
// Owned by one thread's context and used only on that thread. A post from
// inside a post (a trace sink, a waker) goes past the cache, so a record the
// outer post is using is never let go under it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "runtime/base/Export.h"
#include "runtime/thread/ThreadRecord.h"

namespace runtime::detail {

class TAVRT_API RecordCache {
 public:
  // `before` sees the receiver's record (null when there is none) once it is
  // found and before the message is pushed: a trace made there comes ahead of
  // anything the receiver does about the message. It runs inside the
  // delivery, so whatever it posts goes past the cache.
  template <class M, class Before>
  Delivery Deliver(ThreadNumber thread, M&& message, Before&& before) {
    if (delivering_) return DeliverPastCache(thread, std::forward<M>(message), before);
    ThreadRecord* record = Find(thread);
    Delivery delivery = Delivery::Dropped;
    {
      Delivering inside(delivering_);
      before(static_cast<const ThreadRecord*>(record));
      // Receiver gone (or never there): the message is dropped.
      if (record == nullptr) return Delivery::Dropped;
      delivery = record->Push(std::forward<M>(message));
    }
    // It has ended: nothing more will reach it.
    if (delivery == Delivery::Dropped) Forget(thread);
    return delivery;
  }
  template <class M>
  Delivery Deliver(ThreadNumber thread, M&& message) {
    return Deliver(thread, std::forward<M>(message), [](const ThreadRecord*) {});
  }

 private:
  static constexpr std::size_t kEntries = 8;
  struct TAVRT_API Entry {
    ThreadNumber number = kNoThread;
    std::shared_ptr<ThreadRecord> record;
  };
  struct TAVRT_API Delivering {
    explicit Delivering(bool& flag) : flag(flag) { flag = true; }
    ~Delivering() { flag = false; }
    bool& flag;
  };

  static std::size_t IndexOf(ThreadNumber thread) { return static_cast<std::uint32_t>(thread) % kEntries; }
  ThreadRecord* Find(ThreadNumber thread) {
    Entry& entry = entries_[IndexOf(thread)];
    return entry.number == thread ? entry.record.get() : Refill(thread);
  }
  // The record from the registry, kept in the cache; null when none.
  ThreadRecord* Refill(ThreadNumber thread);
  void Forget(ThreadNumber thread);
  template <class M, class Before>
  static Delivery DeliverPastCache(ThreadNumber thread, M&& message, Before& before) {
    std::shared_ptr<ThreadRecord> record = Lookup(thread);
    before(static_cast<const ThreadRecord*>(record.get()));
    return record ? record->Push(std::forward<M>(message)) : Delivery::Dropped;
  }
  static std::shared_ptr<ThreadRecord> Lookup(ThreadNumber thread);

  std::array<Entry, kEntries> entries_;
  bool delivering_ = false;
};

}  // namespace runtime::detail
