// Many senders posting to windows whose event loops run on threads of their
// own: nothing is lost, and each sender's events and notifications arrive in
// the order it sent them.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "runtime/window/Window.h"
#include "tests/stress/RuntimeFixture.h"
#include "tests/stress/StressSupport.h"
#include "tests/stress/StressWindow.h"

namespace stress {
namespace {

constexpr int kSenders = 8;
constexpr int kWindows = 4;
constexpr int kMessagesPerSender = 10000;
static_assert(kSenders == kStressButtons, "each sender posts to a button of its own");

// Posted event i of a sender is kSequenceEvent + i.
constexpr int kSequenceEvent = runtime::event::kFirstUserEvent + 0x1000;
constexpr int kStopEvent = kSequenceEvent - 1;

// What one window's loop saw, written on its thread and read after it ended.
struct Tally {
  std::array<int, kSenders> count{};
  std::array<int, kSenders> last{};                        // sequence number of the sender's last message
  std::array<runtime::ThreadNumber, kSenders> notifier{};  // thread its notifications came from
  int out_of_order = 0;
  int strangers = 0;  // events of no sender
};

// Sender s sends message i to window i % kWindows, as an event for its
// button or as a notification by turns (each window gets both kinds), so the
// two kinds share one order. A window therefore sees each sender's messages
// rising by kWindows.
void Take(Tally& tally, int sender, int sequence, int window_index) {
  if (sender < 0 || sender >= kSenders) {
    ++tally.strangers;
    return;
  }
  const int first = window_index == 0 ? kWindows : window_index;
  const int expected = tally.last[sender] == 0 ? first : tally.last[sender] + kWindows;
  if (sequence != expected) ++tally.out_of_order;
  tally.last[sender] = sequence;
  ++tally.count[sender];
}

void RunWindow(Tally& tally, int window_index) {
  runtime::Window window(StressWindowDescription());
  window.Show();
  while (window.Accept()) {
    const int event = window.Event();
    if (event == kStopEvent) {
      window.Close();
    } else if (event == runtime::event::kNotify) {
      const int sender = static_cast<int>(window.NotifyCode()) - 1;
      Take(tally, sender, window.NotifyParameter(), window_index);
      if (sender >= 0 && sender < kSenders) tally.notifier[sender] = window.NotifyThread();
    } else if (event >= kSequenceEvent) {
      Take(tally, window.Field() - 1, event - kSequenceEvent, window_index);
    } else if (event != runtime::event::kOpenWindow) {
      ++tally.strangers;
    }
  }
}

using StressWindowPosts = RuntimeFixture;

TEST_F(StressWindowPosts, EightSendersToFourWindowLoopsLoseNothingAndKeepEachSendersOrder) {
  const Stopwatch watch;
  std::vector<Tally> tallies(kWindows);
  std::vector<runtime::ThreadNumber> windows;
  for (int w = 0; w < kWindows; ++w) {
    windows.push_back(runtime::Start(
        "stress window", [&tally = tallies[w], w] { RunWindow(tally, w); }, 0));
    ASSERT_NE(windows.back(), runtime::kNoThread);
  }

  // All senders start together, so that they contend for the inboxes.
  StartLine line(kSenders);
  std::vector<runtime::ThreadNumber> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.push_back(runtime::Start(
        "stress sender",
        [&line, &windows, s] {
          line.ArriveAndWait();
          for (int i = 1; i <= kMessagesPerSender; ++i) {
            const runtime::ThreadNumber to = windows[i % kWindows];
            if ((i / kWindows) % 2 == 0) {
              runtime::Post(kSequenceEvent + i, s + 1, to);
            } else {
              runtime::Notify(static_cast<std::uint32_t>(s + 1), to, i);
            }
          }
        },
        0));
    ASSERT_NE(senders.back(), runtime::kNoThread);
  }
  for (runtime::ThreadNumber sender : senders) ASSERT_TRUE(runtime::WaitEnded(sender, kDeadline));
  // Behind everything the senders queued.
  for (runtime::ThreadNumber window : windows) runtime::Post(kStopEvent, 0, window);
  for (runtime::ThreadNumber window : windows) ASSERT_TRUE(runtime::WaitEnded(window, kDeadline));

  for (int w = 0; w < kWindows; ++w) {
    SCOPED_TRACE("window " + std::to_string(w));
    EXPECT_EQ(tallies[w].out_of_order, 0);
    EXPECT_EQ(tallies[w].strangers, 0);
    for (int s = 0; s < kSenders; ++s) {
      EXPECT_EQ(tallies[w].count[s], kMessagesPerSender / kWindows) << "from sender " << s;
      EXPECT_EQ(tallies[w].notifier[s], senders[s]) << "notifications name their sender's thread";
    }
  }
  watch.Report(std::to_string(kSenders * kMessagesPerSender) + " events and notifications from " +
               std::to_string(kSenders) + " senders to " + std::to_string(kWindows) + " window loops");
}

}  // namespace
}  // namespace stress
