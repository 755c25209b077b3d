// Start(): a new runtime thread, its start-up and its end.

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "runtime/platform/NativeThread.h"
#include "runtime/thread/ProcedureFailure.h"
#include "runtime/thread/RuntimeTrace.h"
#include "runtime/thread/Thread.h"
#include "runtime/thread/ThreadCensus.h"
#include "runtime/thread/ThreadContext.h"
#include "runtime/thread/ThreadRegistry.h"
#include "runtime/trace/Trace.h"

namespace runtime {

namespace {

using detail::ThreadCensus;
using detail::ThreadContext;
using detail::ThreadRecord;
using detail::ThreadRegistry;

// 256 KiB leaves room for the window loops, formatting and exceptions with a
// wide margin (they use well under 16 KiB). Sanitizer builds need far more:
// instrumented frames are larger, reports run on the failing thread, and the
// thread sanitizer keeps about 800 KiB of per-thread state in static TLS,
// which the C library takes out of every thread's stack.
#if defined(TAVRIX_SANITIZED)
constexpr std::size_t kStackFloor = 2 * 1024 * 1024;
#else
constexpr std::size_t kStackFloor = 256 * 1024;
#endif

struct Launch {
  std::shared_ptr<ThreadRecord> record;
  std::function<void()> body;
};

// The whole life of a started thread, on that thread.
void RunStarted(void* raw) {
  std::unique_ptr<Launch> launch(static_cast<Launch*>(raw));
  ThreadRecord& record = *launch->record;
  const ThreadNumber number = record.Number();
  record.AwaitLaunch();

  ThreadContext context(launch->record);
  ThreadContext::Install(&context);
  record.MarkRunning();
  std::optional<std::string> exception;
  try {
    context.BuildRegisteredValues();
    launch->body();
  } catch (const std::exception& error) {
    exception = error.what();
  } catch (...) {
    exception = "unknown exception";
  }
  // What the procedure captured goes with it, before its end is reported.
  launch->body = nullptr;
  if (exception) detail::ReportProcedureFailure(record.Name(), number, *exception);
  detail::TraceReturned(record.Name(), number, exception);
  context.DestroyValues();

  record.End();
  ThreadRegistry::Get().Remove(number);
  ThreadContext::Install(nullptr);
  ThreadCensus::Get().Died(number);
}

}  // namespace

std::size_t StackFloor() { return kStackFloor; }

ThreadNumber Start(std::string_view name, std::function<void()> body, std::size_t stack_bytes,
                   std::optional<std::string> parameter) {
  const ThreadNumber from = ThisThread();
  ThreadRegistry& registry = ThreadRegistry::Get();
  const ThreadNumber number = registry.NextNumber();
  auto record = std::make_shared<ThreadRecord>(number, detail::Origin::Started, std::string(name));
  // Alive and busy before Start() returns, so that posts to the new number are
  // queued and WaitIdle() waits for the new thread.
  ThreadCensus::Get().Born(number);
  registry.Add(record);

  // The new thread waits for its launch, which comes after the start is
  // traced (when anything traces), so that the start comes first in every
  // trace; traced or not, the thread runs from the same moment on.
  auto* launch = new Launch{record, std::move(body)};
  const bool started = platform::StartNativeThread(std::max(stack_bytes, kStackFloor), &RunStarted, launch);
  if (!started) {
    delete launch;
    registry.Remove(number);
    record->End();
    ThreadCensus::Get().Died(number);
  }
  if (Tracing()) [[unlikely]] {
    detail::TraceStart(name, started ? number : kNoThread, stack_bytes, parameter, from);
  }
  if (!started) return kNoThread;
  record->Launch();
  return number;
}

ThreadNumber Start(const NamedProcedure& procedure, std::size_t stack_bytes) {
  return Start(
      procedure.name, [entry = procedure.entry] { entry(); }, stack_bytes);
}

ThreadNumber Start(const NamedTextProcedure& procedure, std::size_t stack_bytes, std::string_view text) {
  std::string copy(text);
  return Start(
      procedure.name, [entry = procedure.entry, copy] { entry(copy.c_str()); }, stack_bytes, copy);
}

}  // namespace runtime
