/*
 * Turns starts, posts, notifications and returns into trace events. A Fields object gathers name
 * and value pairs in the order they are added, and Emit() hands them to Trace(). The first field's
 * name also names the event, so each function adds its kind first.
 */
#include "runtime/thread/RuntimeTrace.h"

#include <tuple>
#include <utility>

#include "runtime/trace/Trace.h"

namespace runtime::detail {

namespace {

// Fields are appended one by one: an initializer list would copy every value
// once more on each post.
class Fields {
 public:
  template <class T>
  Fields& Add(const char* name, T&& value) {
    fields_.emplace_back(std::piecewise_construct, std::forward_as_tuple(name),
                         std::forward_as_tuple(std::forward<T>(value)));
    return *this;
  }
  void Emit() {
    // Needs at least one field, and works once per object. Braces evaluate left to right, so the
    // first name is read before fields_ is moved from.
    TraceEvent event{fields_.front().first, std::move(fields_)};
    Trace(event);
  }

 private:
  TraceObject fields_;
};

}  // namespace

void TraceStart(std::string_view name, ThreadNumber thread, std::size_t stack_bytes,
                const std::optional<std::string>& parameter, ThreadNumber from) {
  if (!Tracing()) return;
  Fields fields;
  // The parameter field is there even for a start without one; it then holds a default TraceValue.
  fields.Add("start", name)
      .Add("thread", thread)
      .Add("stack", static_cast<std::int64_t>(stack_bytes))
      .Add("parameter", parameter ? TraceValue(*parameter) : TraceValue())
      .Add("from", from);
  if (thread == kNoThread) fields.Add("failed", true);
  fields.Emit();
}

void TracePost(int event, int control, ThreadNumber to, ThreadNumber from, Fate fate) {
  if (!Tracing()) return;
  Fields fields;
  fields.Add("post", event).Add("control", control).Add("to", to).Add("from", from);
  // Present only on a drop. The fate comes from the caller, which judges it before the push.
  if (fate == Fate::Dropped) fields.Add("dropped", true);
  fields.Emit();
}

void TraceNotify(std::uint32_t code, std::int32_t parameter, ThreadNumber to, ThreadNumber from, Fate fate) {
  if (!Tracing()) return;
  Fields fields;
  fields.Add("notify", code).Add("parameter", parameter).Add("to", to).Add("from", from);
  if (fate == Fate::Dropped) fields.Add("dropped", true);
  fields.Emit();
}

void TraceReturned(std::string_view name, ThreadNumber thread, const std::optional<std::string>& exception) {
  if (!Tracing()) return;
  Fields fields;
  fields.Add("returned", name).Add("thread", thread);
  // A procedure that returned normally leaves this field out.
  if (exception) fields.Add("exception", *exception);
  fields.Emit();
}

}  // namespace runtime::detail
