#pragma once
// How the sibling libraries report the calls made into them: one trace event
// {"call": name, "args": [...], "result": ...} for each call, with the
// arguments exactly as they were passed (fixed texts with their padding, a
// queue as the list of its records) and a null result for a call that returns
// nothing. Build the arguments only when runtime::Tracing() says someone
// listens. Any thread.

#include <cstdio>
#include <string>
#include <string_view>

#include "runtime/queue/QueueBase.h"
#include "runtime/trace/Trace.h"

namespace siblingkit {

// The text that stands for an object handed by pointer: "ErrorClass@0x1f2e".
inline std::string PointerText(std::string_view kind, const void* pointer) {
  char address[2 + 2 * sizeof(void*) + 1];
  std::snprintf(address, sizeof address, "%p", pointer);
  return std::string(kind) + "@" + address;
}

// Null for a null pointer, else PointerText.
runtime::TraceValue PointerArg(std::string_view kind, const void* pointer);
// Null for a null pointer, else the text up to its zero byte.
runtime::TraceValue TextArg(const char* text);
// The queue's records in order: each an object of its fields by the names of
// the queue's layout, or, for a queue without a layout, its bytes as text.
// Reads the stored records only; the queue and its buffer are not touched.
runtime::TraceValue QueueArg(const runtime::QueueBase& queue);

void TraceCall(std::string_view name, runtime::TraceList args, runtime::TraceValue result = {});

// A library's start-up and shutdown: "BERKO:INIT" with [errors, ini], each
// null or PointerText ("ErrorClass", "INIClass"), and "BERKO:KILL" without
// arguments.
void TraceInit(std::string_view library, const void* errors, const void* ini);
void TraceKill(std::string_view library);

}  // namespace siblingkit
