/*
 * Turns call arguments into trace values and sends them as "call" events. Pointers and texts that
 * are null become empty values, and a queue becomes a list with one entry per record. TraceInit
 * and TraceKill build on TraceCall.
 */
#include "siblings/kit/CallTrace.h"

#include <utility>
#include <variant>

#include "runtime/queue/FieldValue.h"
#include "runtime/queue/RecordLayout.h"

namespace siblingkit {

runtime::TraceValue PointerArg(std::string_view kind, const void* pointer) {
  if (pointer == nullptr) return {};
  return PointerText(kind, pointer);
}

runtime::TraceValue TextArg(const char* text) {
  if (text == nullptr) return {};
  return std::string(text);
}

namespace {

runtime::TraceValue FieldArg(const runtime::FieldValue& value) {
  return std::visit([](const auto& v) { return runtime::TraceValue(v); }, value);
}

}  // namespace

// Reads the record bytes by position instead of fetching records, so the queue's own buffer is
// left alone. Positions run from 1 to Records(); an empty queue gives an empty list.
runtime::TraceValue QueueArg(const runtime::QueueBase& queue) {
  const runtime::RecordLayout* layout = queue.Layout();
  runtime::TraceList records;
  records.reserve(queue.Records());
  for (std::size_t position = 1; position <= queue.Records(); ++position) {
    const std::byte* bytes = queue.RecordBytes(position);
    if (layout == nullptr) {
      // Without a layout the record goes out as raw bytes; the explicit length keeps any zero
      // bytes inside it.
      records.emplace_back(std::string(reinterpret_cast<const char*>(bytes), queue.RecordSize()));
      continue;
    }
    runtime::TraceObject fields;
    fields.reserve(layout->FieldCount());
    for (const runtime::FieldInfo& field : layout->Fields()) {
      fields.emplace_back(field.name, FieldArg(runtime::ReadField(bytes, field)));
    }
    records.emplace_back(std::move(fields));
  }
  return records;
}

void TraceCall(std::string_view name, runtime::TraceList args, runtime::TraceValue result) {
  if (!runtime::Tracing()) return;
  runtime::TraceEvent event;
  event.kind = "call";
  event.fields.emplace_back("call", runtime::TraceValue(name));
  event.fields.emplace_back("args", runtime::TraceValue(std::move(args)));
  event.fields.emplace_back("result", std::move(result));
  runtime::Trace(event);
}

void TraceInit(std::string_view library, const void* errors, const void* ini) {
  // Checked here as well as in TraceCall, so the name and arguments are not built when tracing is
  // off. "BERKO" is traced as "BERKO:INIT".
  if (!runtime::Tracing()) return;
  TraceCall(std::string(library) + ":INIT", {PointerArg("ErrorClass", errors), PointerArg("INIClass", ini)});
}

void TraceKill(std::string_view library) {
  if (!runtime::Tracing()) return;
  TraceCall(std::string(library) + ":KILL", {});
}

}  // namespace siblingkit
