#pragma once
// What a thread's inbox holds. Only the runtime's own loops read an inbox;
// modules send with Post() and Notify() (Thread.h) and displays with
// PostInput() (display/Display.h).

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

#include "runtime/base/Export.h"
#include "runtime/thread/Input.h"
#include "runtime/thread/Thread.h"

namespace runtime {

using WindowId = std::uint64_t;

struct TAVRT_API EventMessage {
  int event = 0;
  int control = 0;
  ThreadNumber from = kNoThread;
};

struct TAVRT_API NotifyMessage {
  std::uint32_t code = 0;
  std::int32_t parameter = 0;
  ThreadNumber from = kNoThread;
};

struct TAVRT_API InputMessage {
  WindowId window = 0;
  Input input;
};

using Message = std::variant<EventMessage, NotifyMessage, InputMessage>;

// For the calling thread's own loop. WaitMessage() blocks until a message is
// there; while it waits with an empty inbox the thread counts as idle.
TAVRT_API Message WaitMessage();
TAVRT_API std::optional<Message> TryMessage();
TAVRT_API std::optional<Message> WaitMessageFor(std::chrono::milliseconds timeout);

// For a thread whose own loop is not the runtime's (a GUI thread that is a
// runtime thread too): `waker` is called after every message queued for the
// calling thread, on the posting thread and right after the post, so that the
// thread's own loop can be woken to take its messages with TryMessage(). The
// waker must return quickly and must not post to this thread. Calls are
// serialised; an empty function removes the waker, and once that returns no
// call of the old one is running or will start.
TAVRT_API void SetInboxWaker(std::function<void()> waker);

// For a thread the runtime did not start (a host's main thread): from now on
// its inbox keeps what is sent to it, for the thread's own loop to take.
// Until the thread listens (this, or its first read of its inbox, a waker,
// a window it opens) what is sent to it is dropped, as to a thread that has
// ended, so that a program that never reads its inbox (one that only calls
// the module's entry points) does not gather what the trees tell it. Started
// threads listen from their start.
TAVRT_API void Listen();

// Queues input from a display for `window` on `thread`. Used by
// runtime::PostInput, which knows the window's thread.
TAVRT_API void PostInputTo(ThreadNumber thread, WindowId window, Input input);

// Modal waits (a message box): the calling thread blocks and counts as idle
// until Answer() is called for the same ticket from another thread.
struct TAVRT_API ModalTicket {
  ThreadNumber thread = kNoThread;
  std::uint64_t id = 0;
};
TAVRT_API ModalTicket BeginModal();
// Blocks the calling thread until the ticket is answered; returns the answer.
TAVRT_API int WaitModal(const ModalTicket& ticket);
// From any thread; false when the ticket is unknown or already answered. The
// waiting thread counts as busy again before this returns, so a WaitIdle()
// that follows waits for it to act on the answer.
TAVRT_API bool AnswerModal(const ModalTicket& ticket, int answer);

}  // namespace runtime
