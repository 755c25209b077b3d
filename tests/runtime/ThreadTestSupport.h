#pragma once
// Helpers for the tests of runtime threads: waits with deadlines, values
// handed between threads, a thread-safe log, and a fixture that makes sure no
// started thread outlives its test.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"
#include "tests/support/RefusedStarts.h"

namespace runtime::test {

using namespace std::chrono_literals;

// How long a test waits for something that must happen.
inline constexpr std::chrono::milliseconds kDeadline = 10s;
// How long it waits for something that must not happen.
inline constexpr std::chrono::milliseconds kNotHappening = 100ms;

// A value one thread puts and another waits for.
template <class T>
class Handoff {
 public:
  void Put(T value) {
    {
      std::lock_guard lock(mutex_);
      value_ = std::move(value);
    }
    changed_.notify_all();
  }
  std::optional<T> Wait(std::chrono::milliseconds deadline = kDeadline) const {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, deadline, [this] { return value_.has_value(); })) return std::nullopt;
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::optional<T> value_;  // guarded by mutex_
};

// Opens once; threads wait for it with a deadline.
class Gate {
 public:
  void Open() { opened_.Put(true); }
  bool Wait(std::chrono::milliseconds deadline = kDeadline) const { return opened_.Wait(deadline).has_value(); }

 private:
  Handoff<bool> opened_;
};

class Log {
 public:
  void Add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;  // guarded by mutex_
};

inline std::string Describe(const Message& message) {
  if (const auto* event = std::get_if<EventMessage>(&message)) {
    return "event " + std::to_string(event->event) + " control " + std::to_string(event->control) + " from " +
           std::to_string(event->from);
  }
  if (const auto* notify = std::get_if<NotifyMessage>(&message)) {
    return "notify " + std::to_string(notify->code) + " parameter " + std::to_string(notify->parameter) + " from " +
           std::to_string(notify->from);
  }
  const auto& input = std::get<InputMessage>(message);
  return "input window " + std::to_string(input.window) + " control " + std::to_string(input.input.control) +
         " value " + input.input.value;
}

// Event that tells a test's receiver loop to return.
inline constexpr int kStopEvent = -1;

inline bool IsStop(const Message& message) {
  const auto* event = std::get_if<EventMessage>(&message);
  return event != nullptr && event->event == kStopEvent;
}

class ThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own thread is thread 1; what earlier tests left in its inbox
    // is not this test's business.
    while (TryMessage()) {
    }
  }
  void TearDown() override {
    testing::RefuseNextStarts(0);
    EXPECT_TRUE(WaitAllEnded(kDeadline)) << "a started thread outlived its test";
  }
};

}  // namespace runtime::test
