// The display interface's pieces that stand on their own: the headless
// display's bookkeeping, routing to unknown windows and boxes, and the
// answer of a box closed without a button.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"

namespace runtime {
namespace {

// The thread may be left out by tests in which it plays no part; such snapshots carry kNoThread.
std::shared_ptr<const WindowSnapshot> SnapshotOf(std::uint64_t id, std::uint64_t version,
                                                 ThreadNumber thread = kNoThread) {
  auto snapshot = std::make_shared<WindowSnapshot>();
  snapshot->id = id;
  snapshot->version = version;
  snapshot->thread = thread;
  return snapshot;
}

std::shared_ptr<const MessageRequest> RequestOf(MessageId id, std::uint64_t window) {
  auto request = std::make_shared<MessageRequest>();
  request->id = id;
  request->window = window;
  return request;
}

// Gives 0 for a missing snapshot, so a failed lookup shows up as a wrong id instead of a null
// dereference. The tests that use it give their windows ids above 0.
std::uint64_t IdOf(const std::shared_ptr<const WindowSnapshot>& snapshot) {
  return snapshot == nullptr ? 0 : snapshot->id;
}

// Keeps the order in which Windows() lists them, so comparing the pairs checks the opening order
// along with the versions.
std::vector<std::pair<std::uint64_t, std::uint64_t>> IdsAndVersions(const HeadlessDisplay& display) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
  for (const auto& snapshot : display.Windows()) out.emplace_back(snapshot->id, snapshot->version);
  return out;
}

// Window 7 goes from version 1 to 3, and the 2 that comes afterwards is dropped. It stays ahead of
// 3 because it was opened first, not because of its id. A change never opens a window: neither the
// unknown 9 nor the closed 7 appears through one.
TEST(HeadlessDisplay, KeepsTheLatestSnapshotOfEachOpenWindowInOpeningOrder) {
  HeadlessDisplay display;
  display.WindowOpened(SnapshotOf(7, 1));
  display.WindowOpened(SnapshotOf(3, 1));
  display.WindowChanged(SnapshotOf(7, 3));
  display.WindowChanged(SnapshotOf(7, 2));  // older than what it has
  display.WindowChanged(SnapshotOf(9, 5));  // never opened here
  using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
  EXPECT_EQ(IdsAndVersions(display), (Pairs{{7, 3}, {3, 1}}));
  EXPECT_EQ(display.Window(7)->version, 3u);
  EXPECT_EQ(display.Window(9), nullptr);

  display.WindowClosed(7);
  EXPECT_EQ(IdsAndVersions(display), (Pairs{{3, 1}}));
  EXPECT_EQ(display.Window(7), nullptr);
  display.WindowChanged(SnapshotOf(7, 4));
  EXPECT_EQ(display.Window(7), nullptr) << "a closed window does not come back by a late change";
}

// A reader keeps its list of the windows while the layout stays: a change of
// a window's contents must not move it, an open or a close must.
TEST(HeadlessDisplay, TheLayoutMovesWhenAWindowOpensOrClosesAndOnlyThen) {
  HeadlessDisplay display;
  std::uint64_t layout = display.Layout();
  // Compares with the layout at the previous call and then takes the new one as its base, so one
  // call covers everything done since the last. The single check after the change, the second open
  // and the close of 8 therefore speaks for all three.
  const auto moved = [&] {
    const std::uint64_t now = display.Layout();
    const bool changed = now != layout;
    layout = now;
    return changed;
  };
  display.WindowOpened(SnapshotOf(7, 1));
  EXPECT_TRUE(moved()) << "opened";
  display.WindowChanged(SnapshotOf(7, 2));
  display.WindowOpened(SnapshotOf(7, 3));  // open already
  display.WindowClosed(8);                 // never open
  EXPECT_FALSE(moved()) << "nothing opened or closed";
  display.WindowClosed(7);
  EXPECT_TRUE(moved()) << "closed";
}

TEST(HeadlessDisplay, ListsOpenMessagesOldestFirst) {
  HeadlessDisplay display;
  // The ids do not ascend, so a list sorted by id would give 5 and 8 as well only after the close
  // of 2; what the test fixes is that 2 goes, the unknown 99 does nothing and the others stay.
  for (MessageId id : {5, 2, 8}) {
    auto request = std::make_shared<MessageRequest>();
    request->id = id;
    display.MessageOpened(request);
  }
  display.MessageClosed(2);
  display.MessageClosed(99);
  std::vector<MessageId> ids;
  for (const auto& request : display.Messages()) ids.push_back(request->id);
  EXPECT_EQ(ids, (std::vector<MessageId>{5, 8}));
}

TEST(HeadlessDisplay, LastAndFirstWindowsOfAThreadAreTheOpenOnesItOpenedLastAndFirst) {
  HeadlessDisplay display;
  constexpr ThreadNumber kOne = 5, kTwo = 6;
  // Ids of a thread need not grow with its opening order.
  display.WindowOpened(SnapshotOf(40, 1, kOne));
  display.WindowOpened(SnapshotOf(2, 1, kTwo));
  display.WindowOpened(SnapshotOf(30, 1, kOne));
  display.WindowOpened(SnapshotOf(10, 1, kOne));
  // Opening 40 a second time replaces its snapshot but does not bring it to the top: 10 is still
  // the last. The new version 2 shows further down, when 40 is the only window of the thread left.
  display.WindowOpened(SnapshotOf(40, 2, kOne));  // again: keeps its place below
  EXPECT_EQ(IdOf(display.LastWindowOf(kOne)), 10u);
  EXPECT_EQ(IdOf(display.LastWindowOf(kTwo)), 2u);
  EXPECT_EQ(display.LastWindowOf(7), nullptr);

  display.WindowChanged(SnapshotOf(10, 4, kOne));
  EXPECT_EQ(display.LastWindowOf(kOne)->version, 4u) << "the latest snapshot, as Window() gives";
  display.WindowClosed(30);  // from the middle
  EXPECT_EQ(IdOf(display.LastWindowOf(kOne)), 10u);
  display.WindowClosed(10);
  EXPECT_EQ(IdOf(display.LastWindowOf(kOne)), 40u);
  EXPECT_EQ(display.LastWindowOf(kOne)->version, 2u);
  display.WindowClosed(40);
  // The second close finds nothing and must leave the other thread's window alone.
  display.WindowClosed(40);
  EXPECT_EQ(display.LastWindowOf(kOne), nullptr);
  EXPECT_EQ(IdOf(display.LastWindowOf(kTwo)), 2u);

  // The thread starts afresh after its last window closed. The order 50, 20, 60 follows neither
  // rising nor falling ids, so closing 50 must make 20 the first because it was opened next.
  display.WindowOpened(SnapshotOf(50, 1, kOne));
  display.WindowOpened(SnapshotOf(20, 1, kOne));
  display.WindowOpened(SnapshotOf(60, 1, kOne));
  EXPECT_EQ(IdOf(display.FirstWindowOf(kOne)), 50u);
  EXPECT_EQ(IdOf(display.FirstWindowOf(kTwo)), 2u) << "a thread's only window is its first and its last";
  EXPECT_EQ(display.FirstWindowOf(7), nullptr);
  display.WindowClosed(60);
  EXPECT_EQ(IdOf(display.FirstWindowOf(kOne)), 50u);
  display.WindowClosed(50);
  EXPECT_EQ(IdOf(display.FirstWindowOf(kOne)), 20u);
  display.WindowClosed(20);
  EXPECT_EQ(display.FirstWindowOf(kOne), nullptr);
}

// Message 9 was opened before 4 over the same window, so it is the oldest despite its higher id,
// and 4 takes its place once 9 closes. Window 0 is looked up like any other number.
TEST(HeadlessDisplay, FindsMessagesByIdAndTheOldestOverEachWindow) {
  HeadlessDisplay display;
  display.MessageOpened(RequestOf(9, 3));
  display.MessageOpened(RequestOf(4, 3));
  display.MessageOpened(RequestOf(6, 0));
  display.MessageOpened(RequestOf(7, 8));
  EXPECT_EQ(display.MessageOver(3)->id, 9u);
  EXPECT_EQ(display.MessageOver(0)->id, 6u);
  EXPECT_EQ(display.MessageOver(5), nullptr);
  EXPECT_EQ(display.Message(4)->window, 3u);
  EXPECT_EQ(display.Message(5), nullptr);

  display.MessageClosed(9);
  EXPECT_EQ(display.MessageOver(3)->id, 4u);
  EXPECT_EQ(display.Message(9), nullptr);
  display.MessageClosed(4);
  EXPECT_EQ(display.MessageOver(3), nullptr);
  EXPECT_EQ(display.MessageOver(8)->id, 7u);
}

// Window threads open, change and close their windows all at once while a
// reader looks: every look shows each thread's windows in the order it
// opened them, with its last one on top, and nothing is left at the end.
TEST(HeadlessDisplay, ManyThreadsPublishingAtOnceKeepEachThreadsOrder) {
  HeadlessDisplay display;
  constexpr int kThreads = 8;
  constexpr std::uint64_t kWindowsEach = 40;
  std::atomic<int> writing{kThreads};
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&display, &writing, t] {
      const ThreadNumber thread = 100 + t;
      for (int round = 0; round < 5; ++round) {
        for (std::uint64_t w = 1; w <= kWindowsEach; ++w) {
          // Unique across the threads and rising with w within each: thread 3 has 11, 19, 27 and
          // so on, and the highest id of all is 40 * 8 + 7 = 327. The reader can therefore check
          // the opening order by comparing ids alone.
          const std::uint64_t id = w * kThreads + t;
          display.WindowOpened(SnapshotOf(id, 1, thread));
          display.WindowChanged(SnapshotOf(id, 2, thread));
          // Can be exact although seven other threads are publishing, because no other writer
          // opens windows under this thread number.
          EXPECT_EQ(IdOf(display.LastWindowOf(thread)), id);
        }
        // Closes from the top down, so the window about to close is the last one each time. The
        // unsigned counter stops at 0 and never wraps.
        for (std::uint64_t w = kWindowsEach; w >= 1; --w) {
          const std::uint64_t id = w * kThreads + t;
          EXPECT_EQ(IdOf(display.LastWindowOf(thread)), id);
          display.WindowClosed(id);
        }
        EXPECT_EQ(display.LastWindowOf(thread), nullptr);
      }
      // Counted down after the last close, so the reader keeps looking for as long as a writer has
      // work left.
      writing.fetch_sub(1);
    });
  }
  // Each look starts with an empty map, whose missing entries read as 0, below the lowest id of 8.
  // A thread's ids must then rise strictly within the one list; windows of different threads may
  // be mixed in any way.
  while (writing.load() > 0) {
    std::map<ThreadNumber, std::uint64_t> last_id;
    for (const auto& snapshot : display.Windows()) {
      EXPECT_GT(snapshot->id, last_id[snapshot->thread]) << "thread " << snapshot->thread;
      last_id[snapshot->thread] = snapshot->id;
    }
  }
  // The writers use the display and the counter by reference, so they have to end before the final
  // check and before those go out of scope.
  for (std::thread& writer : writers) writer.join();
  EXPECT_TRUE(display.Windows().empty());
}

// Both report an unknown id by returning false, so a caller can tell that nothing received the
// input or the answer.
TEST(DisplayRouting, InputAndAnswersForUnknownWindowsAndBoxesAreRefused) {
  EXPECT_FALSE(PostInput(0xFFFFFFFF, Input{}));
  EXPECT_FALSE(AnswerMessage(0xFFFFFFFF, Button::Ok));
}

TEST(MessageBox, ClosedBoxAnswersCancelThenNoThenTheDefaultThenTheFirstButton) {
  struct Case {
    // A set of buttons joined with |, which gives an unsigned; a single button has to be cast to
    // stand here.
    unsigned buttons;
    Button default_button;
    Button expected;
  };
  // Cancel wins over a default of Yes, and so does No when there is no Cancel. Abort, Retry and
  // Ignore offer neither, so the default Retry is taken; with no default either, the first button
  // offered answers, here Retry before Ignore. A box without buttons yields None.
  const Case cases[] = {
      {Button::Yes | Button::Cancel, Button::Yes, Button::Cancel},
      {Button::Yes | Button::No, Button::Yes, Button::No},
      {Button::Abort | Button::Retry | Button::Ignore, Button::Retry, Button::Retry},
      {Button::Retry | Button::Ignore, Button::None, Button::Retry},
      {unsigned(Button::Ok), Button::None, Button::Ok},
      {0, Button::None, Button::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    MessageRequest request;
    request.buttons = c.buttons;
    request.default_button = c.default_button;
    EXPECT_EQ(ClosedAnswer(request), c.expected);
  }
}

TEST(MessageBox, NamesAreLowerCase) {
  // Compares the characters, as Name() gives a C string and comparing pointers would prove
  // nothing.
  EXPECT_STREQ(Name(Button::Yes), "yes");
  EXPECT_STREQ(Name(Button::Cancel), "cancel");
  EXPECT_STREQ(Name(Button::None), "none");
  EXPECT_STREQ(Name(MessageIcon::Exclamation), "exclamation");
  EXPECT_STREQ(Name(MessageIcon::Information), "information");
}

}  // namespace
}  // namespace runtime
