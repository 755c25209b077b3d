// The entry of the test build of the platform library: the system's start,
// unless a test asked for refusals.

#include <algorithm>
#include <atomic>

#include "runtime/platform/NativeThread.h"
#include "runtime/platform/SystemThread.h"
#include "tests/support/RefusedStarts.h"

namespace runtime {

namespace {

std::atomic<int> refused_starts{0};

bool TakeRefusedStart() {
  int left = refused_starts.load();
  while (left > 0) {
    if (refused_starts.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

}  // namespace

namespace platform {

bool StartNativeThread(std::size_t stack_bytes, NativeEntry entry, void* argument) {
  if (TakeRefusedStart()) return false;
  return StartSystemThread(stack_bytes, entry, argument);
}

}  // namespace platform

namespace testing {

void RefuseNextStarts(int count) { refused_starts.store(std::max(count, 0)); }

}  // namespace testing

}  // namespace runtime
