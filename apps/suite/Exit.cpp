/*
 * Reports the threads left running, then flushes both streams itself, since std::_Exit runs no
 * destructors.
 */
#include "apps/suite/Exit.h"

#include <cstdlib>

#include "apps/host/Host.h"

namespace suite {

void LeaveWithThreadsRunning(std::ostream& err, std::ostream& out) {
  err << "tavrix-suite: threads still running " << hostkit::kShutdownDeadline.count() << " s after KILL\n";
  err.flush();
  out.flush();
  std::_Exit(kExitThreadsLeft);
}

}  // namespace suite
