#pragma once
// Small readers of the console's JSON states, for the tests.

#include <string>
#include <vector>

#include "display/console/Json.h"

namespace console::testing {

// The control of the state's tree window with that name, or null.
inline const Json* ControlNamed(const Json& state, const std::string& name) {
  if (!state["tree"].is_object()) return nullptr;
  for (const Json& control : state["tree"]["controls"]) {
    if (control["name"] == name) return &control;
  }
  return nullptr;
}

// The events of one kind ("start", "call", ...), in order.
inline std::vector<Json> EventsOf(const Json& state, const std::string& kind) {
  std::vector<Json> found;
  for (const Json& event : state["events"]) {
    if (event.contains(kind)) found.push_back(event);
  }
  return found;
}

// The names of the sibling calls whose name ends with `suffix` (":INIT").
inline std::vector<std::string> CallsEndingWith(const Json& state, const std::string& suffix) {
  std::vector<std::string> names;
  for (const Json& event : EventsOf(state, "call")) {
    const std::string name = event["call"];
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      names.push_back(name);
    }
  }
  return names;
}

// Records of ?LIST1 that are shown.
inline std::vector<int> ShownRecords(const Json& state) {
  std::vector<int> shown;
  for (const Json& row : state["tree"]["rows"]) {
    if (row["shown"] == true) shown.push_back(row["record"]);
  }
  return shown;
}

// What a refused command must leave as it was.
inline Json Unchangeable(const Json& state) {
  Json kept = state;
  kept.erase("command");
  kept.erase("error");
  kept.erase("warning");
  kept.erase("events");
  return kept;
}

}  // namespace console::testing
