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
// Attributes by number, keyed as AttributeKey() writes them.
Json AttributesToJson(const std::map<int, std::int64_t>& attributes);

// "button", "treelist", "droplist", "check", "entry", "sheet", "tab", ...
std::string KindName(const runtime::ControlSnapshot& control);
// "0x7C05": how attribute numbers are written as keys.
std::string AttributeKey(int number);

}  // namespace console
