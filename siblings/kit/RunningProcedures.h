#pragma once
// The procedures of one library that are running now, by thread, so that the
// library's KILL can ask them to close when the suite ends. Each library keeps
// its own set. Any thread.

#include <mutex>
#include <set>
#include <vector>

#include "runtime/thread/Thread.h"

namespace siblingkit {

class RunningProcedures {
 public:
  // Counts the calling thread as running one of the library's procedures for
  // the life of the scope.
  class Scope {
   public:
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend class RunningProcedures;
    Scope(RunningProcedures& set, runtime::ThreadNumber thread);
    RunningProcedures& set_;
    runtime::ThreadNumber thread_;
  };

  [[nodiscard]] Scope Enter();
  std::vector<runtime::ThreadNumber> Threads() const;
  // Posts the close request (event 0x101) to every running procedure's
  // thread; returns at once, without waiting for them to end.
  void CloseAll() const;

 private:
  mutable std::mutex mutex_;
  std::multiset<runtime::ThreadNumber> threads_;  // guarded by mutex_
};

// The running procedures of the library this copy of the kit is linked into.
// Never destroyed: a procedure's thread may still leave it while the process
// exits.
RunningProcedures& LibraryProcedures();

}  // namespace siblingkit
