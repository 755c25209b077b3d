#pragma once
// A tree console state (the JSON that --json prints) drawn for a person: the
// command, the tree window as the text display draws it under a line with its
// thread and per-thread values, the open trees, the registry, the events, then
// the warning and the error. Pure; any thread.

#include <string>

#include "display/console/Json.h"

namespace treeconsole {

std::string RenderText(const console::Json& state);

}  // namespace treeconsole
