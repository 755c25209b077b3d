#pragma once
// A 32-bit word that one thread sleeps on until another thread changes it and
// wakes it: the operating system's wait on an address (a futex on Linux,
// WaitOnAddress on Windows). It
// is the only place where the inbox asks the system to block or wake a
// thread, so that another system needs only this file pair.
//
// Wait() and WaitUntil() may return early; callers test the word again.

#include <atomic>
#include <chrono>
#include <cstdint>

#if !defined(__linux__) && !defined(_WIN32)
#include <condition_variable>
#include <mutex>
#endif

#include "runtime/base/Export.h"

namespace runtime::detail {

class TAVRT_API WakeWord {
 public:
  std::uint32_t Load() const { return word_.load(std::memory_order_acquire); }
  void Store(std::uint32_t value) { word_.store(value, std::memory_order_release); }
  std::uint32_t Exchange(std::uint32_t value) { return word_.exchange(value, std::memory_order_acq_rel); }
  bool CompareExchange(std::uint32_t expected, std::uint32_t desired) {
    return word_.compare_exchange_strong(expected, desired, std::memory_order_acq_rel);
  }

  // Sleeps while the word holds `expected`.
  void Wait(std::uint32_t expected);
  // The same, until `deadline`; false once it has passed.
  bool WaitUntil(std::uint32_t expected, std::chrono::steady_clock::time_point deadline);
  // Wakes one thread sleeping on the word, if any.
  void WakeOne();

 private:
  std::atomic<std::uint32_t> word_{0};
#if !defined(__linux__) && !defined(_WIN32)
  std::mutex mutex_;  // orders a wake after a sleeper's test of the word
  std::condition_variable changed_;
#endif
};

}  // namespace runtime::detail
