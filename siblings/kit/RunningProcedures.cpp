/*
 * Keeps a locked multiset of thread numbers: a Scope enters its thread when built and takes it out
 * when destroyed, and CloseAll posts to a copy, so the lock is not held while posting.
 */
#include "siblings/kit/RunningProcedures.h"

#include "runtime/window/Events.h"

namespace siblingkit {

RunningProcedures::Scope::Scope(RunningProcedures& set, runtime::ThreadNumber thread) : set_(set), thread_(thread) {
  std::lock_guard lock(set_.mutex_);
  set_.threads_.insert(thread_);
}

RunningProcedures::Scope::~Scope() {
  std::lock_guard lock(set_.mutex_);
  // Erases by iterator to take out one entry; erasing by value would drop every scope of this
  // thread.
  set_.threads_.erase(set_.threads_.find(thread_));
}

RunningProcedures::Scope RunningProcedures::Enter() { return Scope(*this, runtime::ThisThread()); }

std::vector<runtime::ThreadNumber> RunningProcedures::Threads() const {
  std::lock_guard lock(mutex_);
  return {threads_.begin(), threads_.end()};
}

void RunningProcedures::CloseAll() const {
  for (runtime::ThreadNumber thread : Threads()) {
    runtime::Post(runtime::event::kCloseWindow, 0, thread);
  }
}

RunningProcedures& LibraryProcedures() {
  static auto& running = *new RunningProcedures;
  return running;
}

}  // namespace siblingkit
