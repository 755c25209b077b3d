/*
 * Keeps the spin time for the whole process in one atomic, so waits read it without a lock.
 */
#include "runtime/thread/SpinBeforeSleep.h"

#include <atomic>
#include <cstdint>

namespace runtime::detail {

namespace {

std::atomic<std::int64_t> spin_nanoseconds{kDefaultSpinBeforeSleep.count()};

}  // namespace

std::chrono::nanoseconds SpinBeforeSleep() {
  return std::chrono::nanoseconds(spin_nanoseconds.load(std::memory_order_relaxed));
}

void SetSpinBeforeSleep(std::chrono::nanoseconds spin) {
  // A negative time is stored as zero.
  spin_nanoseconds.store(spin.count() < 0 ? 0 : spin.count(), std::memory_order_relaxed);
}

}  // namespace runtime::detail
