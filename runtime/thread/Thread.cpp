// Identity, posting and lifetime queries of runtime threads.

#include "runtime/thread/Thread.h"

#include "runtime/thread/Message.h"
#include "runtime/thread/RuntimeTrace.h"
#include "runtime/thread/ThreadCensus.h"
#include "runtime/thread/ThreadContext.h"
#include "runtime/thread/ThreadRegistry.h"
#include "runtime/trace/Trace.h"

namespace runtime {

using detail::Fate;
using detail::ThreadCensus;
using detail::ThreadRegistry;

ThreadNumber ThisThread() { return detail::ThreadContext::Current().Number(); }

void AdoptMainThread() { detail::ThreadContext::AdoptAsMain(); }

namespace {

Fate FateOf(const std::shared_ptr<detail::ThreadRecord>& record) {
  return record && record->Accepting() ? Fate::Delivered : Fate::Dropped;
}

}  // namespace

void Post(int event, int control, ThreadNumber thread) {
  const ThreadNumber from = ThisThread();
  auto record = ThreadRegistry::Get().Find(thread);
  // Traced before the receiver can see the event, so that what it does about
  // the event never shows up ahead of the post.
  if (Tracing()) detail::TracePost(event, control, thread, from, FateOf(record));
  // Receiver gone: the event is dropped.
  if (record) record->Push(EventMessage{event, control, from});
}

void Notify(std::uint32_t code, ThreadNumber thread, std::int32_t parameter) {
  const ThreadNumber from = ThisThread();
  auto record = ThreadRegistry::Get().Find(thread);
  if (Tracing()) detail::TraceNotify(code, parameter, thread, from, FateOf(record));
  // Receiver gone: the notification is dropped.
  if (record) record->Push(NotifyMessage{code, parameter, from});
}

bool IsAlive(ThreadNumber thread) { return ThreadCensus::Get().IsAlive(thread); }

std::vector<ThreadNumber> LiveThreads() { return ThreadCensus::Get().Alive(); }

bool WaitEnded(ThreadNumber thread, std::chrono::milliseconds deadline) {
  return ThreadCensus::Get().WaitEnded(thread, deadline);
}

bool WaitAllEnded(std::chrono::milliseconds deadline) {
  return ThreadCensus::Get().WaitAllEnded(deadline);
}

bool WaitIdle(std::chrono::milliseconds deadline) {
  return ThreadCensus::Get().WaitIdle(deadline);
}

}  // namespace runtime
