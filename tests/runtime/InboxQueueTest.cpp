// The lock-free queue under every runtime thread's inbox (detail::Inbox), on
// its own: order across its blocks, what is dropped and destroyed once it is
// closed, and the one wake owed for each sleep.

#include "runtime/thread/Inbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ThreadTestSupport.h"

namespace runtime::test {
namespace {

using detail::Inbox;
using detail::Pushed;

// Message number `i` of a mixed stream: events, notifications and inputs,
// whose text lives on the heap.
Message Numbered(int i) {
  switch (i % 3) {
    case 0: return EventMessage{i, -i, 7};
    case 1: return NotifyMessage{static_cast<std::uint32_t>(i), i * 2, 8};
    default: {
      Input input;
      input.kind = InputKind::Highlight;
      input.row = i;
      input.value = "row " + std::to_string(i) + std::string(40, 'x');
      return InputMessage{static_cast<WindowId>(i), input};
    }
  }
}

// The number a message of Numbered() carries, or -1 when it was changed on
// the way.
int NumberOf(const Message& message) {
  if (const auto* event = std::get_if<EventMessage>(&message)) {
    return event->control == -event->event && event->from == 7 ? event->event : -1;
  }
  if (const auto* notify = std::get_if<NotifyMessage>(&message)) {
    const int i = static_cast<int>(notify->code);
    return notify->parameter == i * 2 && notify->from == 8 ? i : -1;
  }
  const auto& input = std::get<InputMessage>(message);
  const int i = input.input.row;
  return input.window == static_cast<WindowId>(i) && input.input.kind == InputKind::Highlight &&
                 input.input.value == "row " + std::to_string(i) + std::string(40, 'x')
             ? i
             : -1;
}

TEST(InboxQueue, KeepsOrderAndContentsAcrossBlocksAndReusedBlocks) {
  Inbox inbox;
  int pushed = 0;
  int taken = 0;
  // Rounds of uneven sizes cross block ends at every offset and take blocks
  // back that still hold the stamps of earlier rounds.
  for (int round : {1, 254, 255, 256, 600, 3, 1000, 511}) {
    for (int i = 0; i < round; ++i) ASSERT_EQ(inbox.Push(Numbered(pushed++)), Pushed::Queued);
    for (int i = 0; i < round / 2; ++i) {
      std::optional<Message> message = inbox.Take();
      ASSERT_TRUE(message.has_value()) << taken;
      ASSERT_EQ(NumberOf(*message), taken++);
    }
  }
  while (std::optional<Message> message = inbox.Take()) ASSERT_EQ(NumberOf(*message), taken++);
  EXPECT_EQ(taken, pushed);
  EXPECT_FALSE(inbox.Take().has_value());
}

TEST(InboxQueue, AClosedInboxDropsPushesAndDestroysWhatItHeld) {
  Inbox inbox;
  for (int i = 0; i < 700; ++i) ASSERT_EQ(inbox.Push(Numbered(i)), Pushed::Queued);
  EXPECT_FALSE(inbox.Closed());
  // The queued inputs' text is freed here, as the leak checker of the
  // address-sanitizer build sees.
  inbox.Close();
  EXPECT_TRUE(inbox.Closed());

  Message refused = Numbered(2);
  EXPECT_EQ(inbox.Push(std::move(refused)), Pushed::Dropped);
  EXPECT_EQ(NumberOf(refused), 2) << "a dropped message stays with its sender, untouched";
}

TEST(InboxQueue, ASleepIsOwedExactlyOneWake) {
  Inbox inbox;
  EXPECT_TRUE(inbox.BeginSleep());
  EXPECT_EQ(inbox.Push(Numbered(0)), Pushed::QueuedForSleeper);
  EXPECT_EQ(inbox.Push(Numbered(1)), Pushed::Queued) << "only the first push wakes";
  inbox.Wake();
  inbox.AwaitWake();  // returns at once: the wake came first
  EXPECT_FALSE(inbox.BeginSleep()) << "messages are waiting";
  EXPECT_EQ(NumberOf(*inbox.Take()), 0);
  EXPECT_EQ(NumberOf(*inbox.Take()), 1);

  // A sleep withdrawn before any push owes nothing.
  EXPECT_TRUE(inbox.BeginSleep());
  EXPECT_FALSE(inbox.AwaitWakeUntil(std::chrono::steady_clock::now()));
  EXPECT_TRUE(inbox.CancelSleep());
  EXPECT_EQ(inbox.Push(Numbered(3)), Pushed::Queued);
  // A sleep that a push found cannot be withdrawn.
  EXPECT_EQ(NumberOf(*inbox.Take()), 3);
  EXPECT_TRUE(inbox.BeginSleep());
  EXPECT_EQ(inbox.Push(Numbered(4)), Pushed::QueuedForSleeper);
  EXPECT_FALSE(inbox.CancelSleep());
  inbox.Wake();
  inbox.AwaitWake();
  EXPECT_EQ(NumberOf(*inbox.Take()), 4);
}

TEST(InboxQueue, PushersRacingASleepingOwnerNeitherLoseAWakeNorAMessage) {
  constexpr int kPushers = 4;
  constexpr int kEach = 20000;
  Inbox inbox;
  std::atomic<int> wakes{0};
  Handoff<std::vector<int>> result;  // [0]: sleeps, then out-of-order count per pusher
  std::thread owner([&] {
    std::vector<int> last(kPushers, -1);
    int sleeps = 0;
    int out_of_order = 0;
    for (int taken = 0; taken < kPushers * kEach;) {
      if (std::optional<Message> message = inbox.Take()) {
        const auto& event = std::get<EventMessage>(*message);
        if (event.event != last[event.from] + 1) ++out_of_order;
        last[event.from] = event.event;
        ++taken;
      } else if (inbox.BeginSleep()) {
        ++sleeps;
        inbox.AwaitWake();
      }
    }
    result.Put({sleeps, out_of_order});
  });
  std::vector<std::thread> pushers;
  for (int p = 0; p < kPushers; ++p) {
    pushers.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i) {
        if (inbox.Push(EventMessage{i, 0, p}) == Pushed::QueuedForSleeper) {
          ++wakes;
          inbox.Wake();
        }
        // Now and then let the owner catch up and fall asleep.
        if (i % 1000 == 999) std::this_thread::yield();
      }
    });
  }
  for (std::thread& pusher : pushers) pusher.join();
  std::optional<std::vector<int>> got = result.Wait();
  if (!got) inbox.Wake();  // a lost wake: free the owner so the test can fail rather than hang
  owner.join();
  ASSERT_TRUE(got.has_value()) << "the owner slept through a push";
  EXPECT_EQ((*got)[0], wakes.load()) << "every sleep found by a push was woken, once";
  EXPECT_EQ((*got)[1], 0) << "each pusher's order is kept";
}

TEST(InboxQueue, PushesRacingCloseAreEitherTakenWholeOrDestroyed) {
  constexpr int kPushers = 4;
  constexpr int kPerPusher = 3000000;  // pusher p's numbers start at p * kPerPusher
  for (int attempt = 0; attempt < 20; ++attempt) {
    Inbox inbox;
    std::atomic<int> queued{0};
    std::vector<std::thread> pushers;
    for (int p = 0; p < kPushers; ++p) {
      pushers.emplace_back([&, p] {
        // Inputs, whose text is on the heap: one lost in the race, neither
        // taken nor destroyed, is a leak to the address-sanitizer build.
        for (int i = 2;; i += 3) {
          if (inbox.Push(Numbered(i + p * kPerPusher)) == Pushed::Dropped) return;
          ++queued;
        }
      });
    }
    int taken = 0;
    int broken = 0;  // taken changed, or out of its pusher's order
    std::vector<int> last(kPushers, -1);
    for (int i = 0; i < 300 * (attempt % 4); ++i) {
      const std::optional<Message> message = inbox.Take();
      if (!message) continue;
      ++taken;
      const int number = NumberOf(*message);
      const int pusher = number < 0 ? kPushers : number / kPerPusher;
      if (pusher >= kPushers || number <= last[pusher]) {
        ++broken;
        continue;
      }
      last[pusher] = number;
    }
    inbox.Close();
    for (std::thread& pusher : pushers) pusher.join();
    EXPECT_EQ(broken, 0) << "attempt " << attempt;
    EXPECT_LE(taken, queued.load());
  }
}

}  // namespace
}  // namespace runtime::test
