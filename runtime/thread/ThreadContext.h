#pragma once
// What the runtime keeps for the calling thread: its record and its
// per-thread values. Reaching it is one thread_local pointer read (on
// Windows, one read of the system's thread-local storage); a thread the
// runtime does not know yet is adopted on its first call.
//
// A started thread's context lives on that thread's stack for the whole of its
// procedure. An adopted thread's context is owned by a thread_local (on
// Windows, a fiber-local slot of the system's) and destroyed when that OS
// thread exits. Only the owner thread touches a
// context, so nothing in it needs a lock.

#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/thread/RecordCache.h"
#include "runtime/thread/ThreadRecord.h"

namespace runtime::detail {

// Called on thread 1 as it ends for the runtime, before its per-thread values
// go: where thread 1 is the program's main thread and it ends the process,
// that is at exit(), before any atexit handler or static object of the
// process is destroyed. One hook; nullptr for none. Any thread.
using MainThreadEndHook = void (*)();
TAVRT_API void SetMainThreadEndHook(MainThreadEndHook hook);

class TAVRT_API ThreadContext {
 public:
  explicit ThreadContext(std::shared_ptr<ThreadRecord> record);
  ~ThreadContext();
  ThreadContext(const ThreadContext&) = delete;
  ThreadContext& operator=(const ThreadContext&) = delete;

  // The calling thread's context, adopting the thread when it is new.
  static ThreadContext& Current() {
    ThreadContext* context = CurrentOrNull();
    return context != nullptr ? *context : AdoptCurrent();
  }
  // The calling thread's context, or null; never adopts.
#if defined(_WIN32)
  static ThreadContext* CurrentOrNull();
#else
  static ThreadContext* CurrentOrNull() { return current_; }
#endif
  // Makes the calling thread thread 1 (see AdoptMainThread()).
  static void AdoptAsMain();
  // A started thread installs its own context for the time of its procedure.
  static void Install(ThreadContext* context);

  ThreadRecord& Record() const { return *record_; }
  ThreadNumber Number() const { return number_; }
  // Where this thread's posts go through (RecordCache).
  RecordCache& Posts() { return posts_; }

  // Per-thread values by slot (SlotTable).
  void* BuiltValue(std::size_t slot) const { return slot < values_.size() ? values_[slot] : nullptr; }
  void* BuildValue(std::size_t slot);
  void BuildRegisteredValues();
  // Destroys one value, when its PerThread goes away on this thread.
  void DestroyValue(std::size_t slot);
  // Destroys every value, the last built first.
  void DestroyValues();

 private:
  static ThreadContext& AdoptCurrent();
  static ThreadContext& Adopt(ThreadNumber number);

#if !defined(_WIN32)
  // Dynamic TLS, as every thread-local of the runtime: the runtime may be
  // opened with dlopen after the process started, when static TLS may have no
  // room left (see runtime/CMakeLists.txt for what keeps the read cheap). On
  // Windows the context is in the system's thread-local storage instead
  // (ThreadContext.cpp).
  static constinit thread_local ThreadContext* current_;
#endif

  std::shared_ptr<ThreadRecord> record_;
  const ThreadNumber number_;
  std::vector<void*> values_;       // by slot; null where not built
  std::vector<std::size_t> built_;  // slots in the order their values were built
  RecordCache posts_;
};

}  // namespace runtime::detail
