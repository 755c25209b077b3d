#include "runtime/thread/WakeWord.h"

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#elif defined(_WIN32)
#include <windows.h>

#include <synchapi.h>
#endif

namespace runtime::detail {

#if defined(__linux__)

namespace {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "the kernel waits on the word itself");

long Futex(std::atomic<std::uint32_t>& word, int operation, std::uint32_t value, const timespec* deadline) {
  return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), operation, value, deadline, nullptr,
                 FUTEX_BITSET_MATCH_ANY);
}

}  // namespace

void WakeWord::Wait(std::uint32_t expected) { Futex(word_, FUTEX_WAIT_BITSET_PRIVATE, expected, nullptr); }

bool WakeWord::WaitUntil(std::uint32_t expected, std::chrono::steady_clock::time_point deadline) {
  // steady_clock is CLOCK_MONOTONIC, the clock of an absolute futex deadline.
  const auto since_epoch = deadline.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
  timespec until{};
  until.tv_sec = static_cast<time_t>(seconds.count());
  until.tv_nsec =
      static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count());
  if (Futex(word_, FUTEX_WAIT_BITSET_PRIVATE, expected, &until) == 0) return true;
  return errno != ETIMEDOUT;
}

void WakeWord::WakeOne() { Futex(word_, FUTEX_WAKE_PRIVATE, 1, nullptr); }

#elif defined(_WIN32)

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "the system waits on the word itself");

// WaitOnAddress compares the word with `expected` and sleeps while they are
// equal, as a futex does. (std::atomic::wait is no substitute here: the
// standard library of MinGW waits through a pool of its own that can miss a
// wake.)
void WakeWord::Wait(std::uint32_t expected) {
  WaitOnAddress(reinterpret_cast<volatile void*>(&word_), &expected, sizeof expected, INFINITE);
}

bool WakeWord::WaitUntil(std::uint32_t expected, std::chrono::steady_clock::time_point deadline) {
  const auto now = std::chrono::steady_clock::now();
  if (now >= deadline) return false;
  // Whole milliseconds, rounded up so that a timeout means the deadline has
  // passed; INFINITE itself is never asked for.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  const DWORD timeout = left >= static_cast<long long>(INFINITE) ? INFINITE - 1 : static_cast<DWORD>(left);
  if (WaitOnAddress(reinterpret_cast<volatile void*>(&word_), &expected, sizeof expected, timeout)) return true;
  return GetLastError() != ERROR_TIMEOUT;
}

void WakeWord::WakeOne() { WakeByAddressSingle(reinterpret_cast<void*>(&word_)); }

#else

void WakeWord::Wait(std::uint32_t expected) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return Load() != expected; });
}

bool WakeWord::WaitUntil(std::uint32_t expected, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return changed_.wait_until(lock, deadline, [&] { return Load() != expected; });
}

void WakeWord::WakeOne() {
  { std::lock_guard lock(mutex_); }
  changed_.notify_one();
}

#endif

}  // namespace runtime::detail
