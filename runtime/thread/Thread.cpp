// Identity, posting and lifetime queries of runtime threads.

#include "runtime/thread/Thread.h"

#include <algorithm>
#include <chrono>

#include "runtime/platform/NativeThread.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/RuntimeTrace.h"
#include "runtime/thread/ThreadCensus.h"
#include "runtime/thread/ThreadContext.h"
#include "runtime/trace/Trace.h"

namespace runtime {

using detail::Fate;
using detail::ThreadCensus;

ThreadNumber ThisThread() { return detail::ThreadContext::Current().Number(); }

void AdoptMainThread() { detail::ThreadContext::AdoptAsMain(); }

namespace {

Fate FateOf(const detail::ThreadRecord* record) {
  return record != nullptr && record->Accepting() ? Fate::Delivered : Fate::Dropped;
}

}  // namespace

// Traced or not, a post takes the same path: a sink only watches it, from
// between the look-up of the receiver and the push, so that what the receiver
// does about the event never shows up in a trace ahead of the post.
void Post(int event, int control, ThreadNumber thread) {
  detail::ThreadContext& context = detail::ThreadContext::Current();
  const ThreadNumber from = context.Number();
  context.Posts().Deliver(thread, EventMessage{event, control, from}, [&](const detail::ThreadRecord* record) {
    if (Tracing()) [[unlikely]] {
      detail::TracePost(event, control, thread, from, FateOf(record));
    }
  });
}

void Notify(std::uint32_t code, ThreadNumber thread, std::int32_t parameter) {
  detail::ThreadContext& context = detail::ThreadContext::Current();
  const ThreadNumber from = context.Number();
  context.Posts().Deliver(thread, NotifyMessage{code, parameter, from}, [&](const detail::ThreadRecord* record) {
    if (Tracing()) [[unlikely]] {
      detail::TraceNotify(code, parameter, thread, from, FateOf(record));
    }
  });
}

bool IsAlive(ThreadNumber thread) { return ThreadCensus::Get().IsAlive(thread); }

std::vector<ThreadNumber> LiveThreads() { return ThreadCensus::Get().Alive(); }

bool WaitEnded(ThreadNumber thread, std::chrono::milliseconds deadline) {
  return ThreadCensus::Get().WaitEnded(thread, deadline);
}

bool WaitAllEnded(std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  if (!ThreadCensus::Get().WaitAllEnded(deadline)) return false;
  // Ended for the runtime, each thread still has its last steps out of the
  // system to take; a caller that ends the process next waits for those too.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
  return platform::WaitNativeThreadsGone(std::max(left, std::chrono::milliseconds(0)));
}

bool WaitIdle(std::chrono::milliseconds deadline) { return ThreadCensus::Get().WaitIdle(deadline); }

}  // namespace runtime
