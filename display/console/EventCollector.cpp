/*
 * Turns runtime traces into JSON and queues them until someone takes them. OnTrace drops the kinds
 * that are not shown, converts the event, lets the annotator add to it and appends the result;
 * Take hands over the whole queue. Conversion and annotation run outside the lock, so threads that
 * trace at the same time wait for each other only during the append.
 */
#include "display/console/EventCollector.h"

#include <type_traits>

#include "runtime/text/Latin1.h"

namespace console {

Json TraceValueToJson(const runtime::TraceValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return runtime::Latin1ToUtf8(v);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<const runtime::TraceList>>) {
          Json list = Json::array();
          // A null pointer becomes an empty array, and below an empty object, never null.
          if (v) {
            for (const runtime::TraceValue& item : *v) list.push_back(TraceValueToJson(item));
          }
          return list;
        } else if constexpr (std::is_same_v<T, std::shared_ptr<const runtime::TraceObject>>) {
          Json object = Json::object();
          if (v) {
            for (const auto& [name, item] : *v) object[runtime::Latin1ToUtf8(name)] = TraceValueToJson(item);
          }
          return object;
        } else {
          return v;
        }
      },
      value.Get());
}

Json EventToJson(const runtime::TraceEvent& event) {
  Json object = Json::object();
  // The kind names the event's first key: {"start": "Berko:BrwARH", ...}.
  bool has_kind_key = false;
  for (const auto& [name, value] : event.fields) has_kind_key = has_kind_key || name == event.kind;
  // Put in before the fields, so that readers that go by the first key still find the kind.
  if (!has_kind_key) object[event.kind] = nullptr;
  for (const auto& [name, value] : event.fields) {
    object[runtime::Latin1ToUtf8(name)] = TraceValueToJson(value);
  }
  return object;
}

// Registration comes last, when the members exist, since another thread may trace at once.
EventCollector::EventCollector(Annotate annotate) : annotate_(std::move(annotate)) { runtime::AddTraceSink(this); }

EventCollector::~EventCollector() { runtime::RemoveTraceSink(this); }

void EventCollector::OnTrace(const runtime::TraceEvent& event) {
  // Attribute writes are the window's own business: the state line shows
  // where they left the window, and the events stay what the contract lists.
  if (event.kind == "hide" || event.kind == "attribute") return;
  Json json = EventToJson(event);
  if (annotate_) annotate_(event, json);
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(json));
}

std::vector<Json> EventCollector::Take() {
  std::lock_guard lock(mutex_);
  std::vector<Json> taken;
  // The swap empties the queue under the lock, so each event is returned by one Take() only.
  taken.swap(events_);
  return taken;
}

}  // namespace console
