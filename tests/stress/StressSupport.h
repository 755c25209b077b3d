#pragma once
// Shared help of the stress, fault and property tests: generous deadlines
// (these tests run under the sanitizers on small machines), a start line that
// releases many threads at once, a counter one thread waits on, and a note of
// what a test held and how long it took, printed so that a run shows it.
//
// Every wait has a deadline; nothing sleeps.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace stress {

using namespace std::chrono_literals;

// How long a test waits for something that must happen. Large, because a
// sanitizer build on two cores runs hundreds of threads many times slower.
inline constexpr std::chrono::milliseconds kDeadline = 120s;

// How many times the test program runs each stress test in one process
// (--gtest_repeat, set beside it in tests/CMakeTests.cmake): more than once
// under the thread sanitizer only.
#ifndef TAVRIX_STRESS_REPEAT
#define TAVRIX_STRESS_REPEAT 1
#endif
inline constexpr int kRepeat = TAVRIX_STRESS_REPEAT;

// What one repetition does of a count of thread starts. The thread sanitizer
// spends about 1.5 ms of its own on every thread that starts (it sets up and
// clears its state for the thread), so a count of ten thousand starts takes
// some fifteen seconds there on two cores; the repetitions share such a
// count, and a run still starts every thread of it.
constexpr int PerRepetition(int thread_starts) { return thread_starts / kRepeat; }

// Releases every waiter at once when the last of `count` arrives.
class StartLine {
 public:
  explicit StartLine(int count) : count_(count) {}

  // False when the others did not all arrive before the deadline.
  bool ArriveAndWait(std::chrono::milliseconds deadline = kDeadline) {
    std::unique_lock lock(mutex_);
    const int round = round_;
    if (++arrived_ == count_) {
      arrived_ = 0;
      ++round_;
      released_.notify_all();
      return true;
    }
    return released_.wait_for(lock, deadline, [&] { return round_ != round; });
  }

 private:
  const int count_;
  std::mutex mutex_;
  std::condition_variable released_;
  int arrived_ = 0;  // guarded by mutex_
  int round_ = 0;    // guarded by mutex_; grows each time everyone arrived
};

// A count that threads raise and one thread waits on.
class Counter {
 public:
  void Add(int n = 1) {
    {
      std::lock_guard lock(mutex_);
      value_ += n;
    }
    changed_.notify_all();
  }
  int Value() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  // False when the count did not reach `at_least` before the deadline.
  bool WaitFor(int at_least, std::chrono::milliseconds deadline = kDeadline) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, deadline, [&] { return value_ >= at_least; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  int value_ = 0;  // guarded by mutex_
};

// Measures a test from its construction and prints what it held.
class Stopwatch {
 public:
  Stopwatch() : started_(std::chrono::steady_clock::now()) {}
  long long Milliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count();
  }
  void Report(const std::string& what) const {
    std::printf("[ held     ] %s in %lld ms\n", what.c_str(), Milliseconds());
    std::fflush(stdout);
  }

 private:
  std::chrono::steady_clock::time_point started_;
};

// The seed of a randomised test: TAVRIX_SEED from the environment when set,
// else the test's fixed one. Printed, so that a failure can be run again.
inline unsigned Seed(unsigned fixed) {
  unsigned seed = fixed;
  if (const char* text = std::getenv("TAVRIX_SEED"); text != nullptr && *text != '\0') {
    seed = static_cast<unsigned>(std::strtoul(text, nullptr, 0));
  }
  std::printf("[ seed     ] %u (set TAVRIX_SEED to run with another)\n", seed);
  std::fflush(stdout);
  return seed;
}

}  // namespace stress
