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
#include <memory>

#include "runtime/thread/ThreadRecord.h"

namespace runtime::detail {

class RecordCache {
 public:
  Delivery Deliver(ThreadNumber thread, Message&& message);

 private:
  static constexpr std::size_t kEntries = 8;
  struct Entry {
    ThreadNumber number = kNoThread;
    std::shared_ptr<ThreadRecord> record;
  };

  std::array<Entry, kEntries> entries_;
  bool delivering_ = false;
};

}  // namespace runtime::detail
