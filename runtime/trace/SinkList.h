#pragma once
// The installed trace sinks. A trace calls them on the calling thread, with no
// lock held, over a snapshot of the list; removing a sink waits until no other
// thread is inside it. A sink may trace, add or remove sinks (itself too)
// from inside OnTrace().

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/trace/Trace.h"

namespace runtime::trace {

class TAVRT_API SinkList {
 public:
  static SinkList& Get();

  void Add(TraceSink* sink);
  void Remove(TraceSink* sink);
  bool Any() const { return count_.load(std::memory_order_relaxed) > 0; }
  void Call(const TraceEvent& event);

  struct TAVRT_API Entry {
    explicit Entry(TraceSink* s) : sink(s) {}
    TraceSink* const sink;
    std::atomic<int> calls{0};         // threads inside sink->OnTrace() right now
    std::atomic<bool> removed{false};  // set once, before Remove() waits for calls to drain
  };

 private:
  SinkList() = default;
  using Entries = std::vector<std::shared_ptr<Entry>>;

  std::atomic<int> count_{0};
  std::mutex mutex_;
  std::condition_variable drained_;  // an entry marked removed lost its last caller
  std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();  // guarded by mutex_
};

}  // namespace runtime::trace
