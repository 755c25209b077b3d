/*
 * Builds the text a person reads from one JSON state, by reading members and appending lines to a
 * string. RenderText fixes the order of the parts and calls DrawTreeWindow and DrawOthers for the
 * windows. Members are read through Get, so a state that lacks some still draws, and values are
 * written through Text, which escapes them. Nothing is kept between calls.
 */
#include "apps/treeconsole/StateText.h"

#include "display/console/EventText.h"
#include "display/console/TextView.h"
#include "display/console/Utf8.h"

namespace treeconsole {
namespace {

using console::Json;

// A member of an object, null when it is missing (a const json's operator[]
// must not be asked for a missing key).
const Json& Get(const Json& object, const char* key) {
  // One lasting null, so a reference can be returned for a missing key. Calls can therefore be
  // nested, and a loop over a missing list runs zero times.
  static const Json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

// Strings go in without JSON quotes, other values as one line of JSON: "ab" gives ab, [3,5] stays
// a list.
std::string Text(const Json& value) {
  return console::Escaped(value.is_string() ? value.get<std::string>() : console::OneLine(value));
}

std::string DrawTreeWindow(const Json& tree) {
  std::string out = "tree window of thread " + Text(Get(tree, "thread")) + "  GLOBALREQUEST " +
                    Text(Get(tree, "GLOBALREQUEST")) + "  GLOBALRESPONSE " + Text(Get(tree, "GLOBALRESPONSE")) + "\n";
  return out + console::DrawWindow(tree);
}

// The windows besides the tree, and the message boxes that the tree's drawing
// does not already show.
std::string DrawOthers(const Json& state) {
  const Json& tree = Get(state, "tree");
  std::string out;
  for (const Json& entry : Get(state, "windows")) {
    if (Get(entry, "kind") == "message") {
      // Skipped only when the tree carries a message and the threads match; a box of another
      // thread is still listed.
      if (Get(tree, "message").is_object() && Get(entry, "thread") == Get(tree, "thread")) continue;
      out += "message box " + Text(Get(entry, "id")) + " of thread " + Text(Get(entry, "thread"));
      if (!Get(entry, "over").is_null()) out += " over window " + Text(Get(entry, "over"));
      out += "\n" + console::DrawMessage(entry);
    } else {
      out += "window " + Text(Get(entry, "id")) + " of thread " + Text(Get(entry, "thread")) + " (" +
             Text(Get(entry, "name")) + ")\n" + console::DrawWindow(entry);
    }
  }
  return out;
}

}  // namespace

std::string RenderText(const Json& state, EventFormat events, const std::string& no_tree) {
  std::string out;
  if (Get(state, "command").is_string()) out += "== " + Text(Get(state, "command")) + "\n";
  if (Get(state, "help").is_array()) {
    for (const Json& line : Get(state, "help")) out += "  " + Text(line) + "\n";
  } else {
    if (Get(state, "tree").is_object()) {
      out += DrawTreeWindow(Get(state, "tree"));
    } else {
      out += "(" + console::Escaped(no_tree) + ")\n";
    }
    out += DrawOthers(state);
    out += "trees: " + Text(Get(state, "trees")) + "\n";
    if (!Get(state, "registry").empty()) out += "registry: " + Text(Get(state, "registry")) + "\n";
  }
  for (const Json& event : Get(state, "events")) {
    // Both forms escape through Text or leave the wording to EventLine.
    out += events == EventFormat::Json ? "  event " + Text(event) + "\n" : "  " + console::EventLine(event) + "\n";
  }
  if (state.contains("warning")) out += "warning: " + Text(Get(state, "warning")) + "\n";
  if (state.contains("error")) out += "error: " + Text(Get(state, "error")) + "\n";
  return out;
}

}  // namespace treeconsole
