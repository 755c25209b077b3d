#pragma once
// Test help: a window opened on a runtime thread of its own with its event
// loop running, a spy that records every event the loop hands out, and Run()
// to do something on the window's thread and get the result back. Every wait
// has a deadline, so a lost event fails the test instead of hanging it.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/display/HeadlessDisplay.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "runtime/window/Keys.h"
#include "runtime/window/Window.h"

namespace runtime::testing_support {

inline constexpr auto kDeadline = std::chrono::seconds(10);
// Posted by Run(); never recorded by the spy.
inline constexpr int kRunEvent = event::kFirstUserEvent + 0x7000;

// One line for the current event, e.g. "accepted 1", "new-selection 2",
// "alert-key alt+f11", "notify 2 from 1 parameter 7", "event 1025 0".
inline std::string DescribeEvent(const Window& window) {
  switch (window.Event()) {
    case event::kOpenWindow: return "open";
    case event::kCloseWindow: return "close";
    case event::kAccepted:
      return "accepted " + std::to_string(window.Accepted()) + " key " + key::Name(window.KeyCode());
    case event::kNewSelection:
      return "new-selection " + std::to_string(window.Field()) + " row " +
             std::to_string(window.Choice(window.Field()));
    case event::kAlertKey: return "alert-key " + key::Name(window.KeyCode());
    case event::kResized: return "resized";
    case event::kNotify:
      return "notify " + std::to_string(window.NotifyCode()) + " from " + std::to_string(window.NotifyThread()) +
             " parameter " + std::to_string(window.NotifyParameter());
    default: return "event " + std::to_string(window.Event()) + " " + std::to_string(window.Field());
  }
}

// Input as a display sends it.
inline Input MakeInput(InputKind kind, int control = 0, std::string value = {}, std::int32_t row = 0) {
  Input input;
  input.kind = kind;
  input.control = control;
  input.value = std::move(value);
  input.row = row;
  return input;
}

class WindowHost {
 public:
  // What the test does on the window's thread after the spy recorded an event.
  using OnEvent = std::function<void(Window&, WindowHost&)>;

  WindowHost(const WindowDescription& description, std::vector<std::pair<int, Binding>> bindings = {},
             OnEvent on_event = {})
      : on_event_(std::move(on_event)) {
    thread_ = Start(
        "WindowHost",
        [this, &description, bindings = std::move(bindings)]() mutable { Loop(description, std::move(bindings)); },
        64 * 1024);
    std::unique_lock lock(mutex_);
    opened_ = condition_.wait_for(lock, kDeadline, [this] { return id_ != 0; });
  }

  ~WindowHost() { Stop(); }

  // Ends the window's loop and waits for its thread.
  void Stop() {
    if (thread_ == kNoThread) return;
    if (IsAlive(thread_)) Post(event::kCloseWindow, 0, thread_);
    EXPECT_TRUE(WaitEnded(thread_, kDeadline)) << "the window's thread did not end";
    thread_ = kNoThread;
  }

  bool Opened() const { return opened_; }
  ThreadNumber Thread() const { return thread_; }
  WindowId Id() const {
    std::lock_guard lock(mutex_);
    return id_;
  }

  // Runs `work` on the window's thread, between two events of its loop.
  template <class Work>
  auto Run(Work work) -> decltype(work(std::declval<Window&>())) {
    using Result = decltype(work(std::declval<Window&>()));
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> future = promise->get_future();
    {
      std::lock_guard lock(mutex_);
      work_.push_back([promise, work = std::move(work)](Window& window) mutable {
        if constexpr (std::is_void_v<Result>) {
          work(window);
          promise->set_value();
        } else {
          promise->set_value(work(window));
        }
      });
    }
    Post(kRunEvent, 0, thread_);
    if (future.wait_for(kDeadline) != std::future_status::ready) {
      ADD_FAILURE() << "the window's thread did not run the work";
      std::abort();  // the work still refers to the caller's frame
    }
    return future.get();
  }

  // Adds a line to the spy; for the test's own reactions (OnEvent).
  void Note(std::string line) {
    std::lock_guard lock(mutex_);
    seen_.push_back(std::move(line));
  }
  std::vector<std::string> Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void Loop(const WindowDescription& description, std::vector<std::pair<int, Binding>> bindings) {
    Window window(description, std::move(bindings));
    window.Show();
    {
      std::lock_guard lock(mutex_);
      id_ = window.Id();
    }
    condition_.notify_all();
    while (window.Accept()) {
      if (window.Event() == kRunEvent) {
        std::function<void(Window&)> work;
        {
          std::lock_guard lock(mutex_);
          work = std::move(work_.front());
          work_.pop_front();
        }
        work(window);
        continue;
      }
      Note(DescribeEvent(window));
      if (on_event_) on_event_(window, *this);
      if (window.Event() == event::kCloseWindow) window.Close();
    }
  }

  OnEvent on_event_;
  ThreadNumber thread_ = kNoThread;
  bool opened_ = false;
  mutable std::mutex mutex_;
  std::condition_variable condition_;
  WindowId id_ = 0;                                // guarded by mutex_
  std::deque<std::function<void(Window&)>> work_;  // guarded by mutex_
  std::vector<std::string> seen_;                  // guarded by mutex_
};

// Installs a headless display for one test and takes it away after.
class WithHeadlessDisplay : public ::testing::Test {
 protected:
  void SetUp() override { SetDisplay(&display_); }
  void TearDown() override {
    EXPECT_TRUE(WaitAllEnded(kDeadline));
    SetDisplay(nullptr);
  }
  HeadlessDisplay display_;
};

}  // namespace runtime::testing_support
