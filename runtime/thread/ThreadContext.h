#pragma once
// What the runtime keeps for the calling thread: its record and its
// per-thread values. Reaching it is one thread_local pointer read; a thread
// the runtime does not know yet is adopted on its first call.
//
// A started thread's context lives on that thread's stack for the whole of its
// procedure. An adopted thread's context is owned by a thread_local and
// destroyed when that OS thread exits. Only the owner thread touches a
// context, so nothing in it needs a lock.

#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/thread/ThreadRecord.h"

namespace runtime::detail {

class ThreadContext {
 public:
  explicit ThreadContext(std::shared_ptr<ThreadRecord> record);
  ~ThreadContext();
  ThreadContext(const ThreadContext&) = delete;
  ThreadContext& operator=(const ThreadContext&) = delete;

  // The calling thread's context, adopting the thread when it is new.
  static ThreadContext& Current();
  // The calling thread's context, or null; never adopts.
  static ThreadContext* CurrentOrNull() { return current_; }
  // Makes the calling thread thread 1 (see AdoptMainThread()).
  static void AdoptAsMain();
  // A started thread installs its own context for the time of its procedure.
  static void Install(ThreadContext* context);

  ThreadRecord& Record() const { return *record_; }
  ThreadNumber Number() const { return record_->Number(); }

  // Per-thread values by slot (SlotTable).
  void* BuiltValue(std::size_t slot) const {
    return slot < values_.size() ? values_[slot] : nullptr;
  }
  void* BuildValue(std::size_t slot);
  void BuildRegisteredValues();
  // Destroys one value, when its PerThread goes away on this thread.
  void DestroyValue(std::size_t slot);
  // Destroys every value, the last built first.
  void DestroyValues();

 private:
  static ThreadContext& Adopt(ThreadNumber number);

  static constinit thread_local ThreadContext* current_;

  std::shared_ptr<ThreadRecord> record_;
  std::vector<void*> values_;       // by slot; null where not built
  std::vector<std::size_t> built_;  // slots in the order their values were built
};

}  // namespace runtime::detail
