/*
 * Holds the rules of the thread state machine and sorts its states by activity.
 * ThreadRecord::MoveTo() has a move checked here before storing it, then compares the activity of
 * both states to adjust the census.
 */
#include "runtime/thread/ThreadState.h"

#include <string>

#include "runtime/base/Fatal.h"

namespace runtime::detail {

const char* Name(ThreadState state) {
  switch (state) {
    case ThreadState::Starting: return "Starting";
    case ThreadState::Running: return "Running";
    case ThreadState::Waiting: return "Waiting";
    case ThreadState::Modal: return "Modal";
    case ThreadState::Ended: return "Ended";
  }
  return "?";
}

// Starting -> Running stays Busy and leaves the count alone; Running -> Ended goes from Busy to
// Gone and lowers it.
Activity ActivityOf(ThreadState state) {
  switch (state) {
    case ThreadState::Starting:
    case ThreadState::Running: return Activity::Busy;
    case ThreadState::Waiting:
    case ThreadState::Modal: return Activity::Idle;
    case ThreadState::Ended: return Activity::Gone;
  }
  return Activity::Gone;
}

namespace {

// A blocked thread must return to Running before it can end, and a move to the same state is
// refused too.
bool Allowed(ThreadState from, ThreadState to) {
  switch (from) {
    // Starting -> Ended is a start the system refused.
    case ThreadState::Starting: return to == ThreadState::Running || to == ThreadState::Ended;
    case ThreadState::Running:
      return to == ThreadState::Waiting || to == ThreadState::Modal || to == ThreadState::Ended;
    case ThreadState::Waiting:
    case ThreadState::Modal: return to == ThreadState::Running;
    case ThreadState::Ended: return false;
  }
  return false;
}

}  // namespace

void CheckTransition(std::int32_t thread, ThreadState from, ThreadState to) {
  if (!Allowed(from, to)) {
    Fatal("thread " + std::to_string(thread) + ": no transition " + Name(from) + " -> " + Name(to));
  }
}

}  // namespace runtime::detail
