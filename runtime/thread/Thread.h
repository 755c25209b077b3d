#pragma once
// Threads of the runtime.
//
// Every runtime thread has a number (a LONG): 1 is the main program's thread,
// the first thread that touches the runtime or calls AdoptMainThread(); every
// thread started with Start() gets the next number, and numbers are never
// reused. Each runtime thread has one inbox that holds, in arrival order, the
// events posted to its windows, the notifications sent to it and the input a
// display sends to its windows. Post() and Notify() return at once and never
// block on the receiver; what is sent to a thread that has ended is dropped.
//
// All functions here may be called from any thread. A thread that the runtime
// did not start (a test's main thread, a display's GUI thread) is adopted with
// a number of its own the first time it calls into the runtime.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/thread/NamedProcedure.h"

namespace runtime {

using ThreadNumber = std::int32_t;
inline constexpr ThreadNumber kNoThread = 0;
inline constexpr ThreadNumber kMainThread = 1;

// Runs a procedure on a new thread and returns the new thread's number at once,
// without waiting for the procedure. The stack request is honoured but never
// below StackFloor(). Returns kNoThread when the thread could not be started;
// nothing of it then exists. Traces and failure reports give the thread the
// procedure's name (NamedProcedure.h); a text procedure gets its own copy of
// `text`.
TAVRT_API ThreadNumber Start(const NamedProcedure& procedure, std::size_t stack_bytes);
TAVRT_API ThreadNumber Start(const NamedTextProcedure& procedure, std::size_t stack_bytes, std::string_view text);
// The general form behind both: `name` and `parameter` are what traces report.
TAVRT_API ThreadNumber Start(std::string_view name, std::function<void()> body, std::size_t stack_bytes,
                             std::optional<std::string> parameter = std::nullopt);

// A started procedure that ends by an exception is always reported, whether
// or not anything traces: its thread ends and the process goes on. The
// reporter the host installs is called on the ending thread, after the
// procedure ended and before the thread's per-thread values are destroyed,
// with the procedure's name (as traces give it), the thread's number and the
// exception's what() ("unknown exception" for one that is not a
// std::exception). With none installed the runtime writes one line on
// standard error, in a single write so that lines from two threads never
// mix:
//   tavrix: procedure Wupa:BrwFMT on thread 5 ended by an exception: <what()>
// SetProcedureFailureReporter() may be called from any thread and replaces
// the reporter (an empty one: the line on standard error again); once it
// returns, no call of the previous reporter is running or will start. A
// reporter must be thread-safe, must not throw and must not install
// reporters itself.
struct TAVRT_API ProcedureFailure {
  std::string_view procedure;
  ThreadNumber thread = kNoThread;
  std::string_view exception;
};
using ProcedureFailureReporter = std::function<void(const ProcedureFailure& failure)>;
TAVRT_API void SetProcedureFailureReporter(ProcedureFailureReporter reporter);

// The smallest stack a started thread gets, whatever it asked for. Larger in
// sanitizer builds, whose instrumentation needs the room.
TAVRT_API std::size_t StackFloor();

// The calling thread's number; adopts a thread the runtime does not know yet.
TAVRT_API ThreadNumber ThisThread();
// Makes the calling thread thread 1. Must be the first call into the runtime
// of the process, or come from the thread that already is thread 1.
TAVRT_API void AdoptMainThread();

// Queues event `event` for the windows of `thread`, addressed to control
// `control` (0: the window itself). Returns at once.
TAVRT_API void Post(int event, int control, ThreadNumber thread);
// Queues notification `code` with `parameter` for `thread`. Returns at once.
TAVRT_API void Notify(std::uint32_t code, ThreadNumber thread, std::int32_t parameter);

// Lifetime of started threads, for hosts and tests.
TAVRT_API bool IsAlive(ThreadNumber thread);
TAVRT_API std::vector<ThreadNumber> LiveThreads();  // started threads whose procedure has not ended
TAVRT_API bool WaitEnded(ThreadNumber thread, std::chrono::milliseconds deadline);
// Every started thread ended, and gone from the system too, so that the
// process may end next.
TAVRT_API bool WaitAllEnded(std::chrono::milliseconds deadline);

// True once every started thread that is alive is idle: blocked waiting for
// its inbox with the inbox empty, or blocked in a modal message. Adopted
// threads (the caller's own) never count. Returns false when the deadline
// passes first. Anything posted before the call is taken into account.
TAVRT_API bool WaitIdle(std::chrono::milliseconds deadline);

}  // namespace runtime
