#include "runtime/platform/SystemThread.h"

#include <pthread.h>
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
    started = pthread_create(&thread, &attributes, &Trampoline, start) == 0;
    if (!started) delete start;
  }
  pthread_attr_destroy(&attributes);
  return started;
}

bool WaitNativeThreadsGone(std::chrono::milliseconds) { return true; }

}  // namespace runtime::platform
