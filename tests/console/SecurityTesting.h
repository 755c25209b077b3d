#pragma once
// What the tests of the suite with a security store share, whichever store
// it is: how a tree shows a control's right, how a listing quotes a name, and
// the two users most of them start with.

#include <functional>
#include <string>
#include <vector>

#include "tests/console/StateQueries.h"

namespace console::testing {

// Whether the state's tree has the control hidden, disabled, or neither.
inline std::string RightShown(const Json& state, const std::string& control) {
  const Json* found = ControlNamed(state, control);
  if (found == nullptr) return "missing";
  if ((*found)["hidden"] == true) return "hidden";
  if ((*found)["disabled"] == true) return "disabled";
  return "normal";
}

// A store's name as the listing and the messages quote it: its backslashes
// (a Windows path's) and quotes escaped.
inline std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// Ana administers (group ADM) and Beto uses the accounts (group CONT), each
// granted every procedure of `application`: the `security` commands that
// make them, each given to `must`, which runs it and fails the test unless
// it succeeded.
inline void AddTwoUsers(const std::string& application,
                        const std::function<void(const std::vector<std::string>&)>& must) {
  must({"user", "add", "Ana", "--group", "ADM"});
  must({"user", "add", "Beto", "--group", "CONT"});
  must({"grant", "--application", application, "--group", "ADM", "--procedure", "*"});
  must({"grant", "--application", application, "--group", "CONT", "--procedure", "*"});
}

}  // namespace console::testing
