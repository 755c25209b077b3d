#pragma once
// The life of a runtime thread as a small state machine. Starting and Running
// count as busy, Waiting (for an empty inbox) and Modal as idle; Ended is
// final. Every change goes through CheckTransition().

#include <cstdint>

#include "runtime/base/Export.h"

namespace runtime::detail {

enum class ThreadState : std::uint8_t {
  Starting,  // started, its procedure not yet entered
  Running,
  Waiting,  // blocked on an empty inbox
  Modal,    // blocked until a modal ticket is answered
  Ended,
};

enum class Activity { Busy, Idle, Gone };

TAVRT_API const char* Name(ThreadState state);
TAVRT_API Activity ActivityOf(ThreadState state);
// Stops the process when `from` -> `to` is not a move the machine allows.
TAVRT_API void CheckTransition(std::int32_t thread, ThreadState from, ThreadState to);

}  // namespace runtime::detail
