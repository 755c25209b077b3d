#pragma once
// How long a thread whose inbox is empty keeps looking at it before it goes
// to sleep. A message that comes within that time is taken without a
// system call on either side, which is what keeps a question-and-answer
// between two threads short; the spin is kept to a few microseconds so that
// an idle thread gives its processor back almost at once.
//
// Any thread; a change applies to every wait that starts after it.

#include <chrono>

#include "runtime/base/Export.h"

namespace runtime::detail {

inline constexpr std::chrono::nanoseconds kDefaultSpinBeforeSleep{5000};

TAVRT_API std::chrono::nanoseconds SpinBeforeSleep();
// For benchmarks that measure a wake-up from sleep: zero never spins.
TAVRT_API void SetSpinBeforeSleep(std::chrono::nanoseconds spin);

// One step of a busy wait: tells the processor that this thread is spinning.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace runtime::detail
