/*
 * Checks when PerThread builds a thread's value and when it destroys it. The value types count or
 * log their own constructors and destructors, and the tests start threads and look at those traces
 * from inside and afterwards. A value is normally built as its thread starts, but on first use if
 * declared with OnFirstUse or while the thread is already running. The counters are shared by all
 * tests in the process, so each test compares with the numbers it found at its start.
 */
#include "runtime/thread/PerThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "ThreadTestSupport.h"
#include "TraceSpy.h"

namespace runtime::test {
namespace {

// Atomic, since the counting is done on the threads under test and the reading often on another.
std::atomic<int> built{0};
std::atomic<int> destroyed{0};

struct Counted {
  Counted() { ++built; }
  ~Counted() { ++destroyed; }
  ThreadNumber owner = kNoThread;
};

// What happened to the values of one thread, in order.
Log& Story() {
  // Built by the first call, so it is ready for whichever value writes to it first.
  static Log log;
  return log;
}

// The letter makes two distinct types, and so two values whose lines can be told apart in the
// story.
template <char kName>
struct Told {
  Told() { Story().Add(std::string(1, kName) + " built on " + std::to_string(ThisThread())); }
  ~Told() { Story().Add(std::string(1, kName) + " destroyed on " + std::to_string(ThisThread())); }
};

// A value whose PerThread a test declares while threads run.
std::atomic<int> late_built{0};
struct Late {
  Late() { ++late_built; }
};

PerThread<Counted> counted;
// The order of these two declarations matters: A is expected to be built before B and destroyed
// after it.
PerThread<Told<'A'>> told_a;
PerThread<Told<'B'>> told_b;

std::atomic<int> on_use_built{0};
std::atomic<int> on_use_destroyed{0};
struct OnUse {
  OnUse() { ++on_use_built; }
  ~OnUse() { ++on_use_destroyed; }
  int uses = 0;
};
PerThread<OnUse> on_use(PerThreadBuild::OnFirstUse);

struct Counts {
  int built;
  int destroyed;
  bool operator==(const Counts&) const = default;
};
Counts Now() { return {built.load(), destroyed.load()}; }
// Lets a failed comparison print the two counts in words.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.built << " built, " << c.destroyed << " destroyed";
}

using PerThreadValues = ThreadsTest;

TEST_F(PerThreadValues, BuiltWhenAThreadStartsAndDestroyedWhenItEnds) {
  const Counts before = Now();
  Gate finish;
  Handoff<Counts> inside;
  ThreadNumber thread = Start(
      "does not touch them",
      [&] {
        // Counted is not touched here, so a count one higher shows that the value was built by the
        // start of the thread alone.
        inside.Put(Now());
        finish.Wait();
      },
      0);
  EXPECT_EQ(inside.Wait(), (Counts{before.built + 1, before.destroyed}));
  finish.Open();
  ASSERT_TRUE(WaitEnded(thread, kDeadline));
  EXPECT_EQ(Now(), (Counts{before.built + 1, before.destroyed + 1}));
}

TEST_F(PerThreadValues, AnOnFirstUseValueIsBuiltOnlyByTheThreadsThatUseIt) {
  const int built_before = on_use_built.load();
  const int destroyed_before = on_use_destroyed.load();
  Handoff<int> untouched_inside;
  ThreadNumber untouched = Start(
      "leaves it alone", [&] { untouched_inside.Put(on_use_built.load() - built_before); }, 0);
  EXPECT_EQ(untouched_inside.Wait(), std::optional<int>(0)) << "built at the thread's start";
  ASSERT_TRUE(WaitEnded(untouched, kDeadline));
  EXPECT_EQ(on_use_destroyed.load() - destroyed_before, 0) << "destroyed although never built";

  Handoff<int> uses_seen;
  Handoff<int> built_inside;
  ThreadNumber user = Start(
      "uses it",
      [&] {
        // Both lines go through the PerThread anew. A second copy would leave the count of uses
        // short of 2.
        ++on_use->uses;
        ++on_use->uses;
        uses_seen.Put(on_use->uses);
        built_inside.Put(on_use_built.load() - built_before);
      },
      0);
  EXPECT_EQ(uses_seen.Wait(), std::optional<int>(2)) << "one copy for the whole thread";
  EXPECT_EQ(built_inside.Wait(), std::optional<int>(1));
  ASSERT_TRUE(WaitEnded(user, kDeadline));
  EXPECT_EQ(on_use_destroyed.load() - destroyed_before, 1) << "not destroyed when its thread ended";
}

TEST_F(PerThreadValues, EachThreadHasItsOwnCopy) {
  constexpr int kThreads = 4;
  std::atomic<int> claimed{0};
  Handoff<bool> all_claimed;
  std::vector<std::unique_ptr<Handoff<ThreadNumber>>> kept;
  for (int i = 0; i < kThreads; ++i) kept.push_back(std::make_unique<Handoff<ThreadNumber>>());
  for (int i = 0; i < kThreads; ++i) {
    // The pointer is copied into each lambda, because i has moved on by the time the thread runs.
    // The other variables are shared by reference.
    Start(
        "claims its copy",
        [&, into = kept[i].get()] {
          counted->owner = ThisThread();
          // Only the thread that brings the count to 4 releases the others. If the copies were
          // shared, all would now read the number written last.
          if (++claimed == kThreads) all_claimed.Put(true);
          // Every thread has written its copy before any reads it back.
          all_claimed.Wait();
          into->Put(counted->owner);
        },
        0);
  }
  ASSERT_TRUE(WaitAllEnded(kDeadline));
  std::vector<ThreadNumber> owners;
  for (auto& into : kept) owners.push_back(into->Wait().value_or(kNoThread));
  std::vector<ThreadNumber> numbers = owners;
  // std::unique finds only neighbouring duplicates, so the numbers must be sorted first.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::unique(numbers.begin(), numbers.end()), numbers.end()) << "copies shared";
  // A kNoThread here would stand for a thread that never handed over its number.
  EXPECT_EQ(std::count(owners.begin(), owners.end(), kNoThread), 0);
}

TEST_F(PerThreadValues, DestroyedLastBuiltFirstAfterTheReturnIsTraced) {
  // A sink that writes the thread's return into the same story; it runs on the
  // ending thread, where the values must still be there to read.
  struct ReturnTeller : TraceSink {
    void OnTrace(const TraceEvent& event) override {
      if (event.kind == "returned") Story().Add("returned " + Render(event["thread"]));
    }
  } teller;
  AddTraceSink(&teller);
  ThreadNumber thread = Start(
      "tells", [] {}, 0);
  ASSERT_TRUE(WaitEnded(thread, kDeadline));
  // The sink is a local of this test and must be taken out before it goes out of scope.
  RemoveTraceSink(&teller);

  const std::string n = std::to_string(thread);
  std::vector<std::string> story;
  // The story also holds lines of other threads. Each line ends with its thread's number, so the
  // tail of the line picks out those wanted.
  for (const auto& line : Story().Lines()) {
    if (line.size() >= n.size() && line.compare(line.size() - n.size(), n.size(), n) == 0) {
      story.push_back(line);
    }
  }
  // The return is told between building and destroying, so a sink can still read the thread's
  // values at that point.
  EXPECT_EQ(story, (std::vector<std::string>{"A built on " + n, "B built on " + n, "returned " + n,
                                             "B destroyed on " + n, "A destroyed on " + n}));
}

TEST_F(PerThreadValues, ALaterValueIsBuiltOnFirstUse) {
  const int late_built_before = late_built.load();
  Gate running;
  Gate declared;
  Handoff<int> before_use;
  Handoff<int> after_use;
  // Held by pointer so that the test can choose the moment of declaration, after the early thread
  // has started.
  std::unique_ptr<PerThread<Late>> late;
  ThreadNumber early = Start(
      "started before",
      [&] {
        running.Open();
        declared.Wait();
        before_use.Put(late_built.load() - late_built_before);
        late->Get();
        late->Get();
        after_use.Put(late_built.load() - late_built_before);
      },
      0);
  ASSERT_TRUE(running.Wait());
  late = std::make_unique<PerThread<Late>>();
  // Opened only once late is set, since the early thread uses the pointer right after this gate.
  declared.Open();
  EXPECT_EQ(before_use.Wait(), std::optional<int>(0)) << "not built before its first use";
  EXPECT_EQ(after_use.Wait(), std::optional<int>(1)) << "built once";
  ASSERT_TRUE(WaitEnded(early, kDeadline));

  // A thread started after the declaration builds it at its start.
  ThreadNumber later = Start(
      "started after", [] {}, 0);
  ASSERT_TRUE(WaitEnded(later, kDeadline));
  // One was built by the early thread on first use, the other by the later thread at its start.
  EXPECT_EQ(late_built.load() - late_built_before, 2);
  // Both threads that built a copy have ended by now.
  late.reset();
}

TEST_F(PerThreadValues, AnAdoptedThreadsCopiesGoWhenItExits) {
  const Counts before = Now();
  ThreadNumber number = kNoThread;
  std::thread adopted([&] {
    // This thread was not made by Start, yet it gets a thread number and its own copy by using
    // them.
    counted->owner = ThisThread();
    number = counted->owner;
  });
  // The join returns after the thread's last destructors, so the counts no longer change.
  adopted.join();
  EXPECT_NE(number, kNoThread);
  EXPECT_EQ(Now(), (Counts{before.built + 1, before.destroyed + 1}));
}

// Posts to thread 1 when its thread destroys it.
struct PostsWhenDestroyed {
  // Using the object is what builds it on the calling thread. The flag keeps one that was never
  // armed from posting.
  void Arm() { armed = true; }
  ~PostsWhenDestroyed() {
    if (armed) Post(0x401, 0, kMainThread);
  }
  bool armed = false;
};
thread_local PostsWhenDestroyed posts_when_destroyed;

TEST_F(PerThreadValues, AThreadMayStillPostFromItsLastDestructors) {
  std::thread adopted([] {
    // Built before the thread is adopted, so destroyed after its context.
    posts_when_destroyed.Arm();
    counted->owner = ThisThread();
  });
  adopted.join();
  // The thread has been joined, so its post is already in the queue and no waiting is needed.
  std::optional<Message> message = TryMessage();
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(std::get<EventMessage>(*message).event, 0x401);
}

}  // namespace
}  // namespace runtime::test
