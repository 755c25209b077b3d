#include "apps/treeconsole/StateText.h"

#include "display/console/TextView.h"

namespace treeconsole {
namespace {

using console::Json;

// A member of an object, null when it is missing (a const json's operator[]
// must not be asked for a missing key).
const Json& Get(const Json& object, const char* key) {
  static const Json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

std::string DrawTreeWindow(const Json& tree) {
  std::string out = "tree window of thread " + Get(tree, "thread").dump() + "  GLOBALREQUEST " +
                    Get(tree, "GLOBALREQUEST").dump() + "  GLOBALRESPONSE " + Get(tree, "GLOBALRESPONSE").dump() + "\n";
  return out + console::DrawWindow(tree);
}

}  // namespace

std::string RenderText(const Json& state) {
  std::string out;
  if (Get(state, "command").is_string()) out += "== " + Get(state, "command").get<std::string>() + "\n";
  if (Get(state, "tree").is_object()) {
    out += DrawTreeWindow(Get(state, "tree"));
  } else {
    out += "(no tree window is open)\n";
  }
  out += "trees: " + console::OneLine(Get(state, "trees")) + "\n";
  if (!Get(state, "registry").empty()) out += "registry: " + console::OneLine(Get(state, "registry")) + "\n";
  for (const Json& event : Get(state, "events")) out += "  event " + console::OneLine(event) + "\n";
  if (state.contains("warning")) out += "warning: " + Get(state, "warning").get<std::string>() + "\n";
  if (state.contains("error")) out += "error: " + Get(state, "error").get<std::string>() + "\n";
  return out;
}

}  // namespace treeconsole
