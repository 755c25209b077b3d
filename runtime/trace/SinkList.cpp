#include "runtime/trace/SinkList.h"

namespace runtime::trace {

namespace {

// The calls the calling thread is inside, innermost first, so that a sink
// removing itself from its own OnTrace() does not wait for itself. The nodes
// live on the stack; the head is a plain pointer, so that traces from other
// thread_local destructors late in a thread's exit still find it valid.
struct ActiveCall {
  const SinkList::Entry* entry;
  const ActiveCall* outer;
};
constinit thread_local const ActiveCall* innermost = nullptr;

class InsideSink {
 public:
  explicit InsideSink(const SinkList::Entry& entry) : call_{&entry, innermost} { innermost = &call_; }
  ~InsideSink() { innermost = call_.outer; }
  InsideSink(const InsideSink&) = delete;
  InsideSink& operator=(const InsideSink&) = delete;

 private:
  ActiveCall call_;
};

int CallsOnThisThread(const SinkList::Entry& entry) {
  int calls = 0;
  for (const ActiveCall* call = innermost; call != nullptr; call = call->outer) {
    if (call->entry == &entry) ++calls;
  }
  return calls;
}

}  // namespace

SinkList& SinkList::Get() {
  // Never destroyed: threads may trace while the process exits.
  static SinkList* list = new SinkList();
  return *list;
}

void SinkList::Add(TraceSink* sink) {
  std::lock_guard lock(mutex_);
  auto entries = std::make_shared<Entries>(*entries_);
  entries->push_back(std::make_shared<Entry>(sink));
  entries_ = std::move(entries);
  count_.fetch_add(1);
}

void SinkList::Remove(TraceSink* sink) {
  std::unique_lock lock(mutex_);
  Entries kept;
  Entries gone;
  for (const auto& entry : *entries_) (entry->sink == sink ? gone : kept).push_back(entry);
  if (gone.empty()) return;
  entries_ = std::make_shared<const Entries>(std::move(kept));
  count_.fetch_sub(static_cast<int>(gone.size()));
  for (const auto& entry : gone) {
    entry->removed.store(true);
    const int own = CallsOnThisThread(*entry);
    drained_.wait(lock, [&] { return entry->calls.load() <= own; });
  }
}

void SinkList::Call(const TraceEvent& event) {
  std::shared_ptr<const Entries> entries;
  {
    std::lock_guard lock(mutex_);
    entries = entries_;
  }
  for (const auto& entry : *entries) {
    // Counting ourselves in before reading `removed` pairs with Remove()
    // setting it before reading `calls`: one of the two sees the other.
    entry->calls.fetch_add(1);
    struct Leave {
      SinkList& list;
      Entry& entry;
      ~Leave() {
        if (entry.calls.fetch_sub(1) == 1 && entry.removed.load()) {
          std::lock_guard lock(list.mutex_);
          list.drained_.notify_all();
        }
      }
    } leave{*this, *entry};
    if (entry->removed.load()) continue;
    InsideSink inside(*entry);
    entry->sink->OnTrace(event);
  }
}

}  // namespace runtime::trace
