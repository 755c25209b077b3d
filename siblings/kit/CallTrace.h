#pragma once
// How the sibling libraries report the calls made into them: one trace event
// {"call": name, "args": [...], "result": ...} for each call, with the
// arguments exactly as they were passed (fixed texts with their padding, a
// queue as the list of its records) and a null result for a call that returns
// nothing. Build the arguments only when runtime::Tracing() says someone
// listens. Any thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/queue/QueueBase.h"
#include "runtime/trace/Trace.h"

namespace siblingkit {

// The text that stands for an object handed by pointer: "ErrorClass@0x1f2e",
// the same form on every system (printf's %p is not).
inline std::string PointerText(std::string_view kind, const void* pointer) {
  std::uintptr_t value = reinterpret_cast<std::uintptr_t>(pointer);
  char digits[2 * sizeof value];
  std::size_t count = 0;
  do {
    digits[count++] = "0123456789abcdef"[value % 16];
    value /= 16;
  } while (value != 0);
  std::string text(kind);
  text += "@0x";
  while (count > 0) text += digits[--count];
  return text;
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
