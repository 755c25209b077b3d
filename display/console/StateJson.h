#pragma once
// The parts of a console state line as JSON, texts converted from ISO 8859-1
// to UTF-8. Each function reads only what it is given (or, for the shared
// values and the registry, the shared data library, which serialises its own
// access), so any thread may call them.

#include <memory>
#include <optional>
#include <string>

#include "display/console/Json.h"
#include "runtime/display/MessageBox.h"
#include "runtime/display/Snapshot.h"
#include "siblings/rq40/Rq40.h"

namespace console {

// "tree": the window, its controls, the rows of ?LIST1, the message box open
// over it (nullptr for none) and the per-thread values of its thread.
Json TreeToJson(const runtime::WindowSnapshot& window, const runtime::MessageRequest* message,
                const std::optional<rq40::ThreadValues>& values);
Json MessageToJson(const runtime::MessageRequest& message);
// "shared": every process-wide value by its name, texts with their padding.
Json SharedToJson();
// "registry": the records of GLO:QVARIA.
Json RegistryToJson();

// "button", "treelist", "droplist", "check", "entry", "sheet", "tab", ...
std::string KindName(const runtime::ControlSnapshot& control);
// "0x7C05": how attribute numbers are written as keys.
std::string AttributeKey(int number);

}  // namespace console
