#include "runtime/platform/SystemThread.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <limits.h>

namespace runtime::platform {

namespace {

struct NativeStart {
  NativeEntry entry;
  void* argument;
};

void* Trampoline(void* raw) {
  NativeStart start = *static_cast<NativeStart*>(raw);
  delete static_cast<NativeStart*>(raw);
  start.entry(start.argument);
  return nullptr;
}

std::size_t RoundedStack(std::size_t bytes) {
  const std::size_t minimum = PTHREAD_STACK_MIN;
  if (bytes < minimum) bytes = minimum;
  long page = sysconf(_SC_PAGESIZE);
  std::size_t page_bytes = page > 0 ? static_cast<std::size_t>(page) : 4096;
  return (bytes + page_bytes - 1) / page_bytes * page_bytes;
}

// The signals a started thread takes: only those its own faults raise. The
// process's other signals (an ending Ctrl+C, SIGTERM, SIGHUP) are the host's,
// for its main thread; a runtime thread waits for its next message for as
// long as it likes, and a signal handed to it there could wait with it (a
// sanitizer runs a signal's handler only at the thread's next call it
// watches).
sigset_t StartedThreadsBlocked() {
  sigset_t blocked;
  sigfillset(&blocked);
  for (const int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) sigdelset(&blocked, own);
  return blocked;
}

}  // namespace

bool StartSystemThread(std::size_t stack_bytes, NativeEntry entry, void* argument) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  bool ready = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
               pthread_attr_setstacksize(&attributes, RoundedStack(stack_bytes)) == 0;
  bool started = false;
  if (ready) {
    auto* start = new NativeStart{entry, argument};
    pthread_t thread;
    // The new thread inherits the mask that its creator has at the moment.
    const sigset_t blocked = StartedThreadsBlocked();
    sigset_t creators;
    const bool masked = pthread_sigmask(SIG_SETMASK, &blocked, &creators) == 0;
    started = pthread_create(&thread, &attributes, &Trampoline, start) == 0;
    if (masked) pthread_sigmask(SIG_SETMASK, &creators, nullptr);
    if (!started) delete start;
  }
  pthread_attr_destroy(&attributes);
  return started;
}

bool WaitNativeThreadsGone(std::chrono::milliseconds) { return true; }

}  // namespace runtime::platform
