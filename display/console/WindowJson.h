#pragma once
// A window as the text display writes it in JSON, texts converted from ISO
// 8859-1 to UTF-8: the window itself, its controls and the message box open
// over it. Each function reads only the snapshot it is given, so any thread
// may call them.

#include <cstdint>
#include <map>
#include <string>

#include "display/console/Json.h"
#include "runtime/display/MessageBox.h"
#include "runtime/display/Snapshot.h"

namespace console {

// {"thread", "hidden", "title", "attributes", "controls"}, in that order; a
// host adds what it knows of the window after them.
Json WindowToJson(const runtime::WindowSnapshot& window);
Json ControlToJson(const runtime::ControlSnapshot& control);
Json MessageToJson(const runtime::MessageRequest& message);
// A window as one of the windows that a host lists beside its own (every
// open window a script may find in its way): {"id", "thread", "kind":
// "window", "name" (its description's), "title", "hidden", "controls",
// "rows", "selected"}, the rows ({"record", "level", "text", "shown"}) and
// selection of its first list, none when it has no list.
Json WindowEntryToJson(const runtime::WindowSnapshot& window);
// A message box in the same list: {"id", "thread", "kind": "message", "over"
// (the window it stands over, null for none), "title", "text", "icon",
// "buttons", "default"}.
Json MessageEntryToJson(const runtime::MessageRequest& message);
// Attributes by number, keyed as AttributeKey() writes them.
Json AttributesToJson(const std::map<int, std::int64_t>& attributes);

// "button", "treelist", "droplist", "check", "entry", "sheet", "tab", ...
std::string KindName(const runtime::ControlSnapshot& control);
// "0x7C05": how attribute numbers are written as keys.
std::string AttributeKey(int number);

}  // namespace console
