#include "runtime/thread/ProcedureFailure.h"

#include <cstdio>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

namespace runtime {

namespace {

struct InstalledReporter {
  // Reports hold it shared while they run, so that a replacement waits for
  // them and the old reporter is never called after it.
  std::shared_mutex mutex;
  ProcedureFailureReporter reporter;  // guarded by mutex
};

InstalledReporter& Installed() {
  // Never destroyed: a thread may end while the process exits.
  static InstalledReporter* installed = new InstalledReporter();
  return *installed;
}

void WriteLine(std::string_view procedure, ThreadNumber thread, std::string_view exception) {
  std::string line = "tavrix: procedure ";
  line.append(procedure);
  line += " on thread " + std::to_string(thread) + " ended by an exception: ";
  line.append(exception);
  line += '\n';
  // Standard error is unbuffered: the whole line goes out in one write.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void SetProcedureFailureReporter(ProcedureFailureReporter reporter) {
  InstalledReporter& installed = Installed();
  ProcedureFailureReporter previous;
  {
    std::unique_lock lock(installed.mutex);
    previous = std::exchange(installed.reporter, std::move(reporter));
  }
  // What the old reporter captured goes outside the lock.
}

namespace detail {

void ReportProcedureFailure(std::string_view procedure, ThreadNumber thread, std::string_view exception) {
  InstalledReporter& installed = Installed();
  std::shared_lock lock(installed.mutex);
  if (installed.reporter) {
    installed.reporter(ProcedureFailure{procedure, thread, exception});
  } else {
    WriteLine(procedure, thread, exception);
  }
}

}  // namespace detail

}  // namespace runtime
