#pragma once
// What the tree console prints that only the tree window and the suite's
// shared data library know, as JSON, texts converted from ISO 8859-1 to
// UTF-8: the tree window with the rows of its ?LIST1 and its thread's values,
// the process-wide shared values, the registry of running procedures, and
// the response of a thread that returned. Each function reads only what it
// is given or the shared data library, which serialises its own access, so
// any thread may call them.

#include <optional>

#include "display/console/Json.h"
#include "runtime/display/MessageBox.h"
#include "runtime/display/Snapshot.h"
#include "runtime/trace/Trace.h"
#include "siblings/rq40/Rq40.h"

namespace treeconsole {

using console::Json;

// "tree": the window (console::WindowToJson), the rows of ?LIST1 and its
// selection, the per-thread values of its thread, and the message box open
// over it (nullptr for none).
Json TreeToJson(const runtime::WindowSnapshot& window, const runtime::MessageRequest* message,
                const std::optional<rq40::ThreadValues>& values);
// "shared": every process-wide value by its name, texts with their padding.
Json SharedToJson();
// "registry": the records of GLO:QVARIA.
Json RegistryToJson();

// Gives a "returned" event the GLOBALRESPONSE of the thread that returned,
// read on that thread before its per-thread values go (the event collector
// calls this on the tracing thread).
void AddReturnedResponse(const runtime::TraceEvent& event, Json& json);

}  // namespace treeconsole
