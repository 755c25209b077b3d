#pragma once
// Small readers of the console's JSON states, for the tests.

#include <string>
#include <string_view>
#include <vector>

#include "display/console/Json.h"
#include "runtime/text/Utf8.h"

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

// The offset of the first character of `text` that a terminal would take as
// a command: a C0 control other than the line end, DEL, or a C1 control, in
// UTF-8 or as a raw byte; npos when there is none.
inline std::size_t TerminalControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const runtime::Utf8Step step = runtime::DecodeUtf8(text.substr(i));
    const char32_t c = step.well_formed ? step.code_point : static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n') || (c >= 0x7F && c <= 0x9F)) return i;
    i += step.well_formed ? step.length : 1;
  }
  return std::string_view::npos;
}

}  // namespace console::testing
