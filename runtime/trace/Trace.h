#pragma once
// What happened, for the console's "events" and for tests' spies.
//
// The runtime traces every Start (kind "start"), Post ("post"), Notify
// ("notify"), modal message ("message") and the return of every started
// procedure ("returned"), and every write of a window's Hide attribute
// ("hide") and of its runtime attributes ("attribute"), on the window's
// thread; sibling libraries trace their calls ("call"). A
// trace is an ordered object of named values; texts are ISO 8859-1 like
// everything inside the process.
//
// Sinks are called synchronously on the thread where the thing happened, in
// the order they were added, with no runtime lock held; a sink must be
// thread-safe. "returned" is traced on the ending thread itself, after its
// procedure returned and before its per-thread values are destroyed, so a
// sink may read them there.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/base/Export.h"

namespace runtime {

class TraceValue;
using TraceList = std::vector<TraceValue>;
using TraceObject = std::vector<std::pair<std::string, TraceValue>>;

class TAVRT_API TraceValue {
 public:
  using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string,
                               std::shared_ptr<const TraceList>, std::shared_ptr<const TraceObject>>;
  TraceValue() = default;  // null
  TraceValue(bool value) : value_(value) {}
  TraceValue(int value) : value_(std::int64_t{value}) {}
  TraceValue(std::int64_t value) : value_(value) {}
  TraceValue(std::uint32_t value) : value_(std::int64_t{value}) {}
  TraceValue(double value) : value_(value) {}
  TraceValue(std::string value) : value_(std::move(value)) {}
  TraceValue(std::string_view value) : value_(std::string(value)) {}
  TraceValue(const char* value) : value_(std::string(value)) {}
  TraceValue(TraceList list) : value_(std::make_shared<const TraceList>(std::move(list))) {}
  TraceValue(TraceObject object) : value_(std::make_shared<const TraceObject>(std::move(object))) {}

  const Variant& Get() const { return value_; }
  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  // Member of an object by name; null when absent or not an object.
  const TraceValue& operator[](std::string_view name) const;

 private:
  Variant value_;
};

struct TAVRT_API TraceEvent {
  std::string kind;  // "start", "post", "notify", "message", "returned", "hide", "attribute", "call"
  TraceObject fields;
  const TraceValue& operator[](std::string_view name) const;
};

class TAVRT_API TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void OnTrace(const TraceEvent& event) = 0;
};

TAVRT_API void AddTraceSink(TraceSink* sink);
TAVRT_API void RemoveTraceSink(TraceSink* sink);  // returns once no call into the sink is running
// Cheap test before building an event: false while no sink is installed.
TAVRT_API bool Tracing();
TAVRT_API void Trace(const TraceEvent& event);

}  // namespace runtime
