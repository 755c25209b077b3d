// A window that closes while events, notifications and input are still queued
// for it: what was for that window is dropped, and nothing reaches it after it
// has gone, whether its thread then ends or goes on with another window.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "runtime/window/Window.h"
#include "tests/runtime/ForwardingDisplay.h"
#include "tests/runtime/ThreadTestSupport.h"
#include "tests/stress/RuntimeFixture.h"
#include "tests/stress/StressSupport.h"
#include "tests/stress/StressWindow.h"

namespace stress {
namespace {

constexpr int kRounds = PerRepetition(1000);
constexpr int kQueuedOfEachKind = 30;
// Input sent while the window closes, at most, in one round.
constexpr int kMaxRacingInput = 100000;
constexpr int kSequenceEvent = runtime::event::kFirstUserEvent + 0x1000;
constexpr int kStopEvent = kSequenceEvent - 1;
constexpr int kPostedControl = 2;
constexpr int kInputControl = 1;

// The process's display for the test: the headless display, and a count of
// everything that reached the display for a window after it had closed.
class AfterCloseSpy final : public runtime::testing_support::ForwardingDisplay {
 public:
  explicit AfterCloseSpy(runtime::HeadlessDisplay& headless) : ForwardingDisplay(headless) {}
  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    Check(snapshot->id);
    ForwardingDisplay::WindowOpened(std::move(snapshot));
  }
  void WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    Check(snapshot->id);
    ForwardingDisplay::WindowChanged(std::move(snapshot));
  }
  void WindowClosed(std::uint64_t window) override {
    {
      std::lock_guard lock(mutex_);
      if (!closed_.insert(window).second) ++after_close_;
    }
    ForwardingDisplay::WindowClosed(window);
  }
  void MessageOpened(std::shared_ptr<const runtime::MessageRequest> request) override {
    Check(request->window);
    ForwardingDisplay::MessageOpened(std::move(request));
  }

  int AfterClose() const {
    std::lock_guard lock(mutex_);
    return after_close_;
  }
  std::size_t Closed() const {
    std::lock_guard lock(mutex_);
    return closed_.size();
  }

 private:
  void Check(std::uint64_t window) {
    std::lock_guard lock(mutex_);
    if (closed_.contains(window)) ++after_close_;
  }

  mutable std::mutex mutex_;
  std::set<std::uint64_t> closed_;  // guarded by mutex_; ids are never reused
  int after_close_ = 0;             // guarded by mutex_
};

enum class Afterwards { ThreadEnds, NextWindow };

// One round, shared with the window's thread, which may outlive a failed
// assertion of the test.
struct Round {
  Afterwards afterwards = Afterwards::ThreadEnds;
  runtime::test::Handoff<runtime::WindowId> opened;
  runtime::test::Gate filled;
  // Written on the window's thread, read after it ended.
  int taken_after_close = 0;
  int foreign_input = 0;  // input for the closed window taken by the next one
  int posted = 0;         // posted events the next window took, in order
  int notified = 0;
  int out_of_order = 0;
};

runtime::Input InputWithText() {
  runtime::Input input;
  input.kind = runtime::InputKind::Accept;
  input.control = kInputControl;
  // On the heap: input neither taken nor destroyed is a leak to the leak
  // checker of the address-sanitizer build.
  input.value = std::string(300, 'q');
  return input;
}

void RunRound(Round& round) {
  {
    runtime::Window first(StressWindowDescription());
    first.Show();
    first.Accept();  // its opening
    round.opened.Put(first.Id());
    if (!round.filled.Wait(kDeadline)) return;
    first.Close();
    if (first.Accept()) ++round.taken_after_close;
  }
  if (round.afterwards == Afterwards::ThreadEnds) return;

  // The thread goes on: events and notifications for the thread go to the
  // window it has now, input for the closed one does not.
  runtime::Window next(StressWindowDescription());
  next.Show();
  while (next.Accept()) {
    const int event = next.Event();
    if (event == kStopEvent) {
      next.Close();
    } else if (event == runtime::event::kAccepted) {
      ++round.foreign_input;
    } else if (event == runtime::event::kNotify) {
      if (next.NotifyParameter() != round.notified + 1) ++round.out_of_order;
      ++round.notified;
    } else if (event >= kSequenceEvent) {
      if (event - kSequenceEvent != round.posted + 1 || next.Field() != kPostedControl) ++round.out_of_order;
      ++round.posted;
    }
  }
}

using StressClosingWindow = RuntimeFixture;

TEST_F(StressClosingWindow, WhatIsQueuedForAClosedWindowIsDroppedAndNothingReachesItAfter) {
  const Stopwatch watch;
  AfterCloseSpy spy(display_);
  runtime::SetDisplay(&spy);
  long long raced = 0;
  for (int r = 0; r < kRounds; ++r) {
    SCOPED_TRACE("round " + std::to_string(r));
    auto round = std::make_shared<Round>();
    round->afterwards = r % 2 == 0 ? Afterwards::ThreadEnds : Afterwards::NextWindow;
    const runtime::ThreadNumber thread = runtime::Start(
        "closing window", [round] { RunRound(*round); }, 0);
    ASSERT_NE(thread, runtime::kNoThread);
    const std::optional<runtime::WindowId> window = round->opened.Wait(kDeadline);
    ASSERT_TRUE(window.has_value());

    for (int k = 1; k <= kQueuedOfEachKind; ++k) {
      runtime::Post(kSequenceEvent + k, kPostedControl, thread);
      runtime::Notify(3, thread, k);
      ASSERT_TRUE(runtime::PostInput(*window, InputWithText()));
    }
    round->filled.Open();
    // The person goes on clicking while the window closes, until it is gone.
    int racing = 0;
    while (racing < kMaxRacingInput && runtime::PostInput(*window, InputWithText())) ++racing;
    ASSERT_LT(racing, kMaxRacingInput) << "the window did not go";
    raced += racing;
    EXPECT_FALSE(runtime::PostInput(*window, InputWithText())) << "a gone window takes no input";

    if (round->afterwards == Afterwards::NextWindow) runtime::Post(kStopEvent, 0, thread);
    ASSERT_TRUE(runtime::WaitEnded(thread, kDeadline));
    EXPECT_EQ(round->taken_after_close, 0);
    EXPECT_EQ(round->foreign_input, 0);
    EXPECT_EQ(round->out_of_order, 0);
    if (round->afterwards == Afterwards::NextWindow) {
      EXPECT_EQ(round->posted, kQueuedOfEachKind);
      EXPECT_EQ(round->notified, kQueuedOfEachKind);
    }
    ASSERT_EQ(spy.AfterClose(), 0) << "the display heard of a window after it had closed";
  }
  EXPECT_TRUE(display_.Windows().empty());
  EXPECT_EQ(spy.Closed(), std::size_t{kRounds + kRounds / 2});
  runtime::SetDisplay(&display_);
  watch.Report(std::to_string(kRounds) + " windows closed over " + std::to_string(3 * kQueuedOfEachKind) +
               " queued messages each, " + std::to_string(raced) + " inputs racing their close");
}

}  // namespace
}  // namespace stress
