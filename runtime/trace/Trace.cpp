/*
 * Looks up named values in trace objects and hands the tracing functions on to the one
 * process-wide SinkList. A failed lookup yields a shared null value, so chained indexing needs no
 * checks in between.
 */
#include "runtime/trace/Trace.h"

#include "runtime/trace/SinkList.h"

namespace runtime {

namespace {

// Never destroyed, so a reference to it stays valid during static destruction.
const TraceValue& Null() {
  static const TraceValue* null = new TraceValue();
  return *null;
}

// Of several members with the same name, the first wins.
const TraceValue& Member(const TraceObject& object, std::string_view name) {
  for (const auto& [member, value] : object) {
    if (member == name) return value;
  }
  return Null();
}

}  // namespace

const TraceValue& TraceValue::operator[](std::string_view name) const {
  if (const auto* object = std::get_if<std::shared_ptr<const TraceObject>>(&value_)) {
    if (*object) return Member(**object, name);
  }
  return Null();
}

const TraceValue& TraceEvent::operator[](std::string_view name) const { return Member(fields, name); }

void AddTraceSink(TraceSink* sink) { trace::SinkList::Get().Add(sink); }

void RemoveTraceSink(TraceSink* sink) { trace::SinkList::Get().Remove(sink); }

bool Tracing() { return trace::SinkList::Get().Any(); }

void Trace(const TraceEvent& event) { trace::SinkList::Get().Call(event); }

}  // namespace runtime
