#include "runtime/thread/RuntimeTrace.h"

#include "runtime/trace/Trace.h"

namespace runtime::detail {

namespace {

void Emit(std::string kind, TraceObject fields) {
  TraceEvent event{std::move(kind), std::move(fields)};
  Trace(event);
}

}  // namespace

void TraceStart(std::string_view name, ThreadNumber thread, std::size_t stack_bytes,
                const std::optional<std::string>& parameter, ThreadNumber from) {
  if (!Tracing()) return;
  TraceObject fields{
      {"start", TraceValue(name)},
      {"thread", TraceValue(thread)},
      {"stack", TraceValue(static_cast<std::int64_t>(stack_bytes))},
      {"parameter", parameter ? TraceValue(*parameter) : TraceValue()},
      {"from", TraceValue(from)},
  };
  if (thread == kNoThread) fields.emplace_back("failed", TraceValue(true));
  Emit("start", std::move(fields));
}

void TracePost(int event, int control, ThreadNumber to, ThreadNumber from, Fate fate) {
  if (!Tracing()) return;
  TraceObject fields{
      {"post", TraceValue(event)},
      {"control", TraceValue(control)},
      {"to", TraceValue(to)},
      {"from", TraceValue(from)},
  };
  if (fate == Fate::Dropped) fields.emplace_back("dropped", TraceValue(true));
  Emit("post", std::move(fields));
}

void TraceNotify(std::uint32_t code, std::int32_t parameter, ThreadNumber to, ThreadNumber from,
                 Fate fate) {
  if (!Tracing()) return;
  TraceObject fields{
      {"notify", TraceValue(code)},
      {"parameter", TraceValue(parameter)},
      {"to", TraceValue(to)},
      {"from", TraceValue(from)},
  };
  if (fate == Fate::Dropped) fields.emplace_back("dropped", TraceValue(true));
  Emit("notify", std::move(fields));
}

void TraceReturned(std::string_view name, ThreadNumber thread,
                   const std::optional<std::string>& exception) {
  if (!Tracing()) return;
  TraceObject fields{
      {"returned", TraceValue(name)},
      {"thread", TraceValue(thread)},
  };
  if (exception) fields.emplace_back("exception", TraceValue(*exception));
  Emit("returned", std::move(fields));
}

}  // namespace runtime::detail
