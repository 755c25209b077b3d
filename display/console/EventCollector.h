#pragma once
// Collects every trace of the process (runtime/trace/Trace.h) for the
// console's "events": starts, posts, notifications, messages, returns and
// calls into other libraries, each turned into JSON on the thread where it
// happened, in the order they happened.
//
// It adds itself as a trace sink when built and removes itself when
// destroyed. OnTrace() may be called from any thread; Take() from any.

#include <functional>
#include <mutex>
#include <vector>

#include "display/console/Json.h"
#include "runtime/trace/Trace.h"

namespace console {

class EventCollector final : public runtime::TraceSink {
 public:
  // Runs on the thread that traced, before the event's JSON is kept: for
  // what a host can read only there (a value of that thread).
  using Annotate = std::function<void(const runtime::TraceEvent& event, Json& json)>;

  explicit EventCollector(Annotate annotate = {});
  ~EventCollector() override;
  EventCollector(const EventCollector&) = delete;
  EventCollector& operator=(const EventCollector&) = delete;

  void OnTrace(const runtime::TraceEvent& event) override;

  // Everything collected since the previous Take(), oldest first.
  std::vector<Json> Take();

 private:
  const Annotate annotate_;
  std::mutex mutex_;
  std::vector<Json> events_;  // guarded by mutex_
};

// A trace as the console prints it: {kind: ..., other fields} with every text
// converted from ISO 8859-1 to UTF-8. Pure; any thread.
Json EventToJson(const runtime::TraceEvent& event);
Json TraceValueToJson(const runtime::TraceValue& value);

}  // namespace console
