// The calling thread's side of its inbox, and modal waits.

#include "runtime/thread/Message.h"

#include <utility>

#include "runtime/base/Fatal.h"
#include "runtime/thread/ThreadContext.h"
#include "runtime/thread/ThreadRegistry.h"

namespace runtime {

using detail::ThreadContext;
using detail::ThreadRegistry;

// The reads below go through the calling thread's own record, so none of them can take another
// thread's messages.
Message WaitMessage() { return ThreadContext::Current().Record().Wait(); }

std::optional<Message> TryMessage() { return ThreadContext::Current().Record().Take(); }

std::optional<Message> WaitMessageFor(std::chrono::milliseconds timeout) {
  return ThreadContext::Current().Record().WaitFor(timeout);
}

void SetInboxWaker(std::function<void()> waker) { ThreadContext::Current().Record().SetWaker(std::move(waker)); }

void Listen() { ThreadContext::Current().Record().Listen(); }

// Delivery runs through the posting thread's context, and nothing is returned, so the caller can't
// tell whether the input arrived.
void PostInputTo(ThreadNumber thread, WindowId window, Input input) {
  // Receiver gone: the input is dropped.
  ThreadContext::Current().Posts().Deliver(thread, InputMessage{window, std::move(input)});
}

ModalTicket BeginModal() {
  ThreadContext& context = ThreadContext::Current();
  // The number lets AnswerModal() find this record from another thread; the id picks the wait
  // within it.
  return ModalTicket{context.Number(), context.Record().BeginModal()};
}

int WaitModal(const ModalTicket& ticket) {
  ThreadContext& context = ThreadContext::Current();
  // Only the id is passed on: ticket {7, 3} used on thread 9 would otherwise wait for id 3 in
  // thread 9's record.
  if (ticket.thread != context.Number()) Fatal("WaitModal() on another thread's ticket");
  return context.Record().WaitModal(ticket.id);
}

bool AnswerModal(const ModalTicket& ticket, int answer) {
  auto record = ThreadRegistry::Get().Find(ticket.thread);
  // A thread without a record gives false, just as a refused id does.
  return record && record->AnswerModal(ticket.id, answer);
}

}  // namespace runtime
