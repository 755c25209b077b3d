#pragma once
// A tree console state (the JSON that --json prints) drawn for a person: the
// command, the tree window as the text display draws it under a line with its
// thread and per-thread values, every other open window and message box
// ("windows") under a line naming it, the open trees, the registry, the
// events, then the warning and the error; after `help`, the list of commands
// in place of the windows. The events are one line in words each
// (display/console/EventText.h), or with EventFormat::Json their JSON lines.
// Every text that may have come from input is written with its control
// characters escaped. Pure; any thread.

#include <string>

#include "display/console/Json.h"

namespace treeconsole {

enum class EventFormat { Words, Json };

// `no_tree` says why there is no tree window when "tree" is null.
std::string RenderText(const console::Json& state, EventFormat events = EventFormat::Words,
                       const std::string& no_tree = "no tree window is open");

}  // namespace treeconsole
