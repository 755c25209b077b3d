/*
 * Sends events, notifications and inputs between threads and checks that they arrive complete and
 * in order, or are dropped where nobody takes them. In most tests the test's own thread, number 1
 * in the expected texts, starts a receiver and sends to it. What the receiver saw comes back
 * through a Handoff, or through plain variables that are read only after that thread has ended.
 * Gates and atomic flags fix which step comes first, so that no result depends on scheduling.
 * Drops are told from the trace lines that TraceSpy gathers.
 */
#include "runtime/thread/Message.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "ThreadTestSupport.h"
#include "TraceSpy.h"

namespace runtime::test {
namespace {

using Inbox = ThreadsTest;
// Tests whose one check is that nothing leaks: only the leak checker of the
// address-sanitizer build can tell, so they run there alone.
using InboxLeakCheck = ThreadsTest;

TEST_F(Inbox, ManySendersToManyReceiversLoseNothingAndKeepEachSendersOrder) {
  constexpr int kSenders = 8;
  constexpr int kReceivers = 4;
  // Has to stay a multiple of kReceivers: each receiver then gets exactly 10000 / 4 = 2500 events
  // from each sender, the count checked at the end.
  constexpr int kEventsPerSender = 10000;

  // Written by each receiver on its own thread, read here after it ended.
  struct Received {
    std::map<ThreadNumber, int> last_from;  // sender -> last event seen
    std::map<ThreadNumber, int> count_from;
    int out_of_order = 0;
  };
  // At its full size before the first thread starts, because each receiver holds a reference to
  // its element, and growing the vector would leave those references dangling.
  std::vector<Received> received(kReceivers);
  std::vector<ThreadNumber> receivers;
  for (int r = 0; r < kReceivers; ++r) {
    receivers.push_back(Start(
        "receiver",
        [&into = received[r]] {
          for (Message message = WaitMessage(); !IsStop(message); message = WaitMessage()) {
            // Only events are sent here; for another kind std::get throws, which ends this
            // receiver before its counts are complete.
            const auto& event = std::get<EventMessage>(message);
            // A sender not seen before gets a new entry of 0. Events are numbered from 1, so 0 can
            // only mean that nothing has come from this sender yet.
            int& last = into.last_from[event.from];
            // Sender s sends event i to receiver i % kReceivers, so each receiver
            // sees every sender's events rise by kReceivers.
            if (last != 0 && event.event != last + kReceivers) ++into.out_of_order;
            last = event.event;
            ++into.count_from[event.from];
          }
        },
        0));
  }

  std::vector<ThreadNumber> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.push_back(Start(
        "sender",
        [receivers] {
          // Receiver 1 gets events 1, 5, 9 up to 9997, and receiver 0 gets 4, 8, 12 up to 10000.
          for (int i = 1; i <= kEventsPerSender; ++i) Post(i, 0, receivers[i % kReceivers]);
        },
        0));
  }
  // The senders must be done before the stop is posted: a receiver leaves its loop at the stop and
  // would not count events queued behind it.
  for (ThreadNumber sender : senders) ASSERT_TRUE(WaitEnded(sender, kDeadline));
  for (ThreadNumber receiver : receivers) Post(kStopEvent, 0, receiver);
  // No lock guards the Received values, so they may be read here only once their threads have
  // ended.
  for (ThreadNumber receiver : receivers) ASSERT_TRUE(WaitEnded(receiver, kDeadline));

  for (int r = 0; r < kReceivers; ++r) {
    EXPECT_EQ(received[r].out_of_order, 0) << "receiver " << r;
    // The stop event came from the test's thread but ended the loop uncounted, so the eight
    // senders alone have entries.
    ASSERT_EQ(received[r].count_from.size(), std::size_t{kSenders}) << "receiver " << r;
    for (ThreadNumber sender : senders) {
      EXPECT_EQ(received[r].count_from[sender], kEventsPerSender / kReceivers)
          << "receiver " << r << " from " << sender;
    }
  }
}

TEST_F(Inbox, EventsNotificationsAndInputArriveInOneOrderWithTheirContents) {
  Gate posted;
  Handoff<std::vector<std::string>> seen;
  ThreadNumber receiver = Start(
      "receiver",
      [&] {
        // Everything is queued before the first look, so TryMessage() drains it.
        posted.Wait();
        std::vector<std::string> lines;
        while (auto message = TryMessage()) lines.push_back(Describe(*message));
        seen.Put(lines);
      },
      0);

  // The kinds are interleaved, so that keeping each kind in a queue of its own would show as a
  // different order below.
  Post(0x400, 0, receiver);
  Notify(2, receiver, 77);
  Input input;
  input.control = 6;
  input.value = "Formatos Generales";
  PostInputTo(receiver, 42, input);
  Post(99999, 3, receiver);
  Notify(1, receiver, -5);
  posted.Open();

  // Wait() gives an empty optional if the lines never come, which is unequal to the expected ones
  // and fails the check.
  EXPECT_EQ(seen.Wait(), (std::vector<std::string>{
                             "event 1024 control 0 from 1",
                             "notify 2 parameter 77 from 1",
                             "input window 42 control 6 value Formatos Generales",
                             "event 99999 control 3 from 1",
                             "notify 1 parameter -5 from 1",
                         }));
  // The receiver uses posted and seen by reference, so it has to end before they go out of scope.
  EXPECT_TRUE(WaitEnded(receiver, kDeadline));
}

TEST_F(Inbox, WaitMessageForGivesUpAtItsTimeoutAndTakesWhatArrives) {
  Handoff<bool> timed_out;
  Handoff<std::string> got;
  ThreadNumber receiver = Start(
      "receiver",
      [&] {
        timed_out.Put(!WaitMessageFor(std::chrono::milliseconds(1)).has_value());
        auto message = WaitMessageFor(kDeadline);
        got.Put(message ? Describe(*message) : "nothing");
      },
      0);
  // The event is posted only after the first wait is known to have run out, so it can arrive in
  // the second wait alone.
  ASSERT_EQ(timed_out.Wait(), std::optional<bool>(true));
  Post(5, 1, receiver);
  EXPECT_EQ(got.Wait(), std::optional<std::string>("event 5 control 1 from 1"));
  EXPECT_TRUE(WaitEnded(receiver, kDeadline));
}

TEST_F(Inbox, WhatIsSentToAGoneThreadIsDropped) {
  ThreadNumber ended = Start(
      "short-lived", [] {}, 0);
  ASSERT_TRUE(WaitEnded(ended, kDeadline));
  constexpr ThreadNumber kNeverStarted = 1'000'000;

  // Installed after the short-lived thread has ended, so that its start and return lines are not
  // among those expected.
  TraceSpy spy;
  for (ThreadNumber gone : {ended, kNeverStarted}) {
    Post(0x400, 2, gone);
    Notify(2, gone, 9);
    // An input adds no trace line, so three sends to each number give two lines. Its 1000
    // characters live on the heap, where a leak can be seen.
    PostInputTo(gone, 7, Input{InputKind::Accept, 1, std::string(1000, 'x')});
  }
  const std::string e = std::to_string(ended);
  const std::string n = std::to_string(kNeverStarted);
  EXPECT_EQ(spy.Lines(), (std::vector<std::string>{
                             "post {post: 1024, control: 2, to: " + e + ", from: 1, dropped: true}",
                             "notify {notify: 2, parameter: 9, to: " + e + ", from: 1, dropped: true}",
                             "post {post: 1024, control: 2, to: " + n + ", from: 1, dropped: true}",
                             "notify {notify: 2, parameter: 9, to: " + n + ", from: 1, dropped: true}",
                         }));
  // Whether the dropped input's text was freed, the address-sanitizer
  // build's leak checker tells.
}

// A thread of the program's own (not started by the runtime) that never reads
// its inbox gathers nothing; once it listens, what comes is kept for it.
TEST_F(Inbox, AThreadOfTheProgramsOwnKeepsWhatIsSentOnlyOnceItListens) {
  // These atomics put the two threads in step: the number is published, two messages are sent,
  // `sent` lets the thread call Listen(), `listening` lets the test send once more, and
  // `sent_again` lets the thread read its inbox.
  std::atomic<ThreadNumber> number{kNoThread};
  std::atomic<bool> sent{false};
  std::atomic<bool> listening{false};
  std::atomic<bool> sent_again{false};
  std::vector<std::int32_t> taken;
  std::thread own([&] {
    number = ThisThread();  // adopted, as a host's thread is
    while (!sent) std::this_thread::yield();
    Listen();
    listening = true;
    while (!sent_again) std::this_thread::yield();
    while (const std::optional<Message> message = TryMessage()) {
      // Had the earlier 0x400 event been kept, std::get would throw here, and an exception that
      // leaves a std::thread terminates the program.
      taken.push_back(std::get<NotifyMessage>(*message).parameter);
    }
  });
  while (number == kNoThread) std::this_thread::yield();
  TraceSpy spy;
  Notify(2, number, 1);
  Post(0x400, 0, number);
  sent = true;
  while (!listening) std::this_thread::yield();
  Notify(2, number, 2);
  sent_again = true;
  own.join();
  EXPECT_EQ(taken, (std::vector<std::int32_t>{2})) << "only what came once it listened";
  const std::string to = std::to_string(number);
  // The last line has no dropped mark, because by then the thread was listening.
  EXPECT_EQ(spy.Lines(), (std::vector<std::string>{
                             "notify {notify: 2, parameter: 1, to: " + to + ", from: 1, dropped: true}",
                             "post {post: 1024, control: 0, to: " + to + ", from: 1, dropped: true}",
                             "notify {notify: 2, parameter: 2, to: " + to + ", from: 1}",
                         }));
}

TEST_F(InboxLeakCheck, MessagesStillQueuedWhenAThreadEndsAreDestroyed) {
#if !defined(TAVRIX_ASAN)
  GTEST_SKIP() << "nothing to check without the leak checker of the address-sanitizer build";
#endif
  // Keeps the receiver alive while its inbox fills; a thread already ended would have the messages
  // dropped instead of queued.
  Gate filled;
  ThreadNumber receiver = Start(
      "never reads", [&] { filled.Wait(); }, 0);
  for (int i = 0; i < 100; ++i) {
    Post(i, 0, receiver);
    Notify(3, receiver, i);
    PostInputTo(receiver, 1, Input{InputKind::Accept, 2, std::string(500, 'y')});
  }
  filled.Open();
  ASSERT_TRUE(WaitEnded(receiver, kDeadline));
  // The undelivered input's text, had the end not destroyed it, is a leak.
}

}  // namespace
}  // namespace runtime::test
