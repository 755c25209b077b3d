/*
 * Exercises the life of runtime threads: numbering, starting, stack size, refusal, exceptions and
 * the names they run under. A typical test starts a procedure that reports through a Handoff or
 * Gate, waits for the report with a deadline, and then waits for the thread to end, because the
 * procedures capture the test's locals by reference. Where a TraceSpy is set up first, the
 * rendered trace lines are compared whole, field order included. The expected "from: 1" in them
 * relies on the namespace-scope initializer having adopted the main thread before the tests run.
 */
#include "runtime/thread/Thread.h"

#include "runtime/thread/Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>

#include "ThreadTestSupport.h"
#include "TraceSpy.h"

namespace runtime::test {
namespace {

// This program's main thread is the main program's thread, whatever test
// touches the runtime first.
const bool main_adopted = (AdoptMainThread(), true);

using Threads = ThreadsTest;

TEST_F(Threads, MainThreadIsOneAndOthersGetNumbersOfTheirOwn) {
  ASSERT_TRUE(main_adopted);
  EXPECT_EQ(ThisThread(), kMainThread);
  AdoptMainThread();  // again from thread 1: allowed
  EXPECT_EQ(ThisThread(), kMainThread);

  // A plain variable is enough here: join() orders the other thread's write before the reads
  // below. A thread made outside Start() still gets a number above 1 when it asks for one, but it
  // is not listed as alive.
  ThreadNumber adopted = kNoThread;
  std::thread other([&] { adopted = ThisThread(); });
  other.join();
  EXPECT_GT(adopted, kMainThread);
  EXPECT_FALSE(IsAlive(adopted)) << "adopted threads are not started threads";
}

TEST_F(Threads, BrokenContractsStopTheProcessLoudly) {
  // The threadsafe style runs the program again for the dying statement, so the child does not
  // inherit a process forked while other threads were running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        std::thread other([] { AdoptMainThread(); });
        other.join();
      },
      "AdoptMainThread\\(\\) after another thread became thread 1");
  // The ticket is copied into the lambda, so the thread that waits is the one thing wrong with it.
  // The expected text is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(
      {
        ModalTicket mine = BeginModal();
        std::thread other([mine] { WaitModal(mine); });
        other.join();
      },
      "WaitModal\\(\\) on another thread's ticket");
}

TEST_F(Threads, StartReturnsBeforeTheProcedureRuns) {
  Gate returned;
  Handoff<bool> saw_return;
  // The gate opens after Start() has returned. If Start() waited for the procedure, the two would
  // block each other until the gate's deadline of 10 s, and the procedure would then put false:
  // the test fails instead of hanging.
  ThreadNumber number = Start(
      "waits for its starter", [&] { saw_return.Put(returned.Wait()); }, 0);
  ASSERT_NE(number, kNoThread);
  returned.Open();
  EXPECT_EQ(saw_return.Wait(), std::optional<bool>(true)) << "Start() must not wait for the procedure";
  EXPECT_TRUE(WaitEnded(number, kDeadline));
}

TEST_F(Threads, NumbersRiseAndAreNeverReused) {
  std::vector<ThreadNumber> numbers;
  for (int i = 0; i < 20; ++i) {
    Handoff<ThreadNumber> seen;
    ThreadNumber number = Start(
        "numbered", [&] { seen.Put(ThisThread()); }, 0);
    ASSERT_NE(number, kNoThread);
    EXPECT_EQ(seen.Wait(), std::optional<ThreadNumber>(number)) << "ThisThread() inside";
    // Ending this thread before the next start gives the runtime the chance to hand out the same
    // number again, which is the case under test.
    ASSERT_TRUE(WaitEnded(number, kDeadline));
    EXPECT_FALSE(IsAlive(number));
    numbers.push_back(number);
  }
  EXPECT_GT(numbers.front(), kMainThread);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  // is_sorted() accepts equal neighbours, so 5, 5, 6 would pass it; adjacent_find() catches the
  // repeated 5. Together the two checks demand strictly rising numbers.
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
}

TEST_F(Threads, LiveThreadsListsStartedThreadsUntilTheyEnd) {
  Gate finish;
  ThreadNumber first = Start(
      "first", [&] { finish.Wait(); }, 0);
  ThreadNumber second = Start(
      "second", [&] { finish.Wait(); }, 0);
  // The closed gate holds both threads, so the list cannot change while it is compared. The order
  // expected is that of the starts.
  EXPECT_EQ(LiveThreads(), (std::vector<ThreadNumber>{first, second}));
  EXPECT_TRUE(IsAlive(first));
  // Both waits must run out and return false, since the threads are still held at the gate.
  EXPECT_FALSE(WaitEnded(first, kNotHappening));
  EXPECT_FALSE(WaitAllEnded(kNotHappening));
  finish.Open();
  EXPECT_TRUE(WaitAllEnded(kDeadline));
  EXPECT_TRUE(LiveThreads().empty());
}

// Touches `bytes` of stack in 4 KiB frames, so that too small a stack faults.
[[gnu::noinline]] int UseStack(std::size_t bytes) {
  // volatile keeps the writes in place, and touching both ends reaches the whole frame. Together
  // with noinline this makes the recursion use real stack.
  volatile char frame[4096];
  frame[0] = 1;
  frame[sizeof frame - 1] = 2;
  // 64 KiB takes 16 frames: 65536, 61440 and so on down to 4096, which is no longer larger than a
  // frame and ends the recursion. The result is used in a sum after the call, so the call cannot
  // become a jump that reuses the frame.
  int below = bytes > sizeof frame ? UseStack(bytes - sizeof frame) : 0;
  return frame[0] + frame[sizeof frame - 1] + below;
}

TEST_F(Threads, StackRequestIsHonouredButNeverBelowTheFloor) {
  struct Case {
    std::size_t requested;
    std::size_t used;
  };
  const Case cases[] = {
      {2500, 64 * 1024},   // the floor holds what a tiny request could not
      {25000, 64 * 1024},  // the suite's usual request
      {0, 64 * 1024},
      {8 * 1024 * 1024, 4 * 1024 * 1024},  // above the floor, the request counts
  };
  for (const Case& c : cases) {
    Handoff<int> result;
    ThreadNumber number = Start(
        "stack user", [&] { result.Put(UseStack(c.used)); }, c.requested);
    ASSERT_NE(number, kNoThread) << c.requested;
    // The sum itself does not matter; that it arrives shows the stack held the frames.
    EXPECT_TRUE(result.Wait().has_value()) << c.requested;
    EXPECT_TRUE(WaitEnded(number, kDeadline));
  }
}

TEST_F(Threads, RefusedStartsLeaveNothingBehind) {
  TraceSpy spy;
  // Serves as a probe for the closure's lifetime: each copy of the procedure holds one more
  // reference, so a count of 1 means no copy is left.
  auto captured = std::make_shared<int>(0);
  std::atomic<int> runs{0};
  testing::RefuseNextStarts(2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Start(
                  "refused", [captured, &runs] { ++runs; }, 25000),
              kNoThread);
  }
  EXPECT_EQ(captured.use_count(), 1) << "the refused procedure must be destroyed";
  EXPECT_TRUE(LiveThreads().empty());
  // The short wait is enough, because a refused start must not leave anything that WaitIdle()
  // would wait for.
  EXPECT_TRUE(WaitIdle(kNotHappening));

  ThreadNumber number = Start(
      "accepted", [&runs] { ++runs; }, 25000);
  EXPECT_NE(number, kNoThread) << "only the next two starts fail";
  EXPECT_TRUE(WaitEnded(number, kDeadline));
  EXPECT_EQ(runs.load(), 1);

  // A refused start is traced too, with thread 0 and failed: true; an accepted one has no failed
  // field. Both give the stack as requested.
  EXPECT_EQ(spy.Lines("start"),
            (std::vector<std::string>{
                R"(start {start: "refused", thread: 0, stack: 25000, parameter: null, from: 1, failed: true})",
                R"(start {start: "refused", thread: 0, stack: 25000, parameter: null, from: 1, failed: true})",
                R"(start {start: "accepted", thread: )" + std::to_string(number) +
                    R"(, stack: 25000, parameter: null, from: 1})",
            }));
}

// No system gives a thread half the address space: the start fails in the
// system's own call, with no hook involved.
TEST_F(Threads, AStackTheSystemCannotGiveFailsTheStartAndLeavesNothingBehind) {
  constexpr std::size_t kImpossible = SIZE_MAX / 2;
  TraceSpy spy;
  auto captured = std::make_shared<int>(0);
  std::atomic<int> runs{0};
  EXPECT_EQ(Start(
                "too big", [captured, &runs] { ++runs; }, kImpossible),
            kNoThread);
  EXPECT_EQ(captured.use_count(), 1) << "the refused procedure must be destroyed";
  EXPECT_TRUE(LiveThreads().empty());
  EXPECT_TRUE(WaitIdle(kNotHappening));
  EXPECT_EQ(runs.load(), 0);
  // The size is traced as it was asked for, not cut to something the system could have given.
  EXPECT_EQ(spy.Lines("start"),
            (std::vector<std::string>{R"(start {start: "too big", thread: 0, stack: )" + std::to_string(kImpossible) +
                                      R"(, parameter: null, from: 1, failed: true})"}));
}

TEST_F(Threads, ThrowingProcedureEndsItsThreadCleanly) {
  // The two cases cover both ways of reporting: a std::exception gives its what(), while a thrown
  // int has no text and becomes "unknown exception".
  struct Case {
    std::function<void()> body;
    std::string reported;
  };
  const Case cases[] = {
      {[] { throw std::runtime_error("boom"); }, "boom"},
      {[] { throw 42; }, "unknown exception"},
  };
  for (const Case& c : cases) {
    TraceSpy spy;
    auto captured = std::make_shared<int>(0);
    ThreadNumber number = Start(
        "thrower", [captured, body = c.body] { body(); }, 0);
    ASSERT_TRUE(WaitEnded(number, kDeadline));
    // By the time the thread counts as ended its procedure must be destroyed, even though it was
    // left by an exception.
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_EQ(spy.Lines("returned"),
              (std::vector<std::string>{R"(returned {returned: "thrower", thread: )" + std::to_string(number) +
                                        R"(, exception: ")" + c.reported + R"("})"}));
  }
  // The process and the runtime go on.
  Handoff<bool> ran;
  ThreadNumber after = Start(
      "after", [&] { ran.Put(true); }, 0);
  EXPECT_TRUE(ran.Wait().has_value());
  EXPECT_TRUE(WaitEnded(after, kDeadline));
}

void Returns() {}
// TakesText() is a plain function and cannot capture a Handoff, so it reaches this one through a
// function. The static is built on first use, safely even if two threads get here at once.
Handoff<std::string>& TextSeen() {
  static Handoff<std::string> seen;
  return seen;
}
void TakesText(const char* text) { TextSeen().Put(text); }

TEST_F(Threads, ProceduresRunUnderTheNamesTheyAreStartedWith) {
  TraceSpy spy;
  // The name is the descriptor's, copied at the start: this one is gone
  // before the procedure returns.
  auto name = std::make_unique<std::string>("Berko:BrwARH");
  std::string text = "a\xF1o";  // Latin-1 passes through untouched
  ThreadNumber with_text = Start(NamedTextProcedure{*name, &TakesText}, 25000, text);
  name.reset();
  text = "changed";  // the thread has its own copy
  EXPECT_EQ(TextSeen().Wait(), std::optional<std::string>("a\xF1o"));
  // One entry point under two names: nothing is learnt from its address.
  ThreadNumber first = Start(NamedProcedure{"Wupa:BrwFMT", &Returns}, 25000);
  // Differs from the thread before in name and stack but not in function, so the trace can tell
  // the two apart by the name given at the start alone.
  ThreadNumber second = Start(NamedProcedure{"Zept9:BrwTRC", &Returns}, 2500);
  EXPECT_TRUE(WaitAllEnded(kDeadline));
  const auto n = [](ThreadNumber thread) { return std::to_string(thread); };
  EXPECT_EQ(spy.Lines("start"),
            (std::vector<std::string>{
                R"(start {start: "Berko:BrwARH", thread: )" + n(with_text) +
                    ", stack: 25000, parameter: \"a\xF1o\", from: 1}",
                R"(start {start: "Wupa:BrwFMT", thread: )" + n(first) + R"(, stack: 25000, parameter: null, from: 1})",
                R"(start {start: "Zept9:BrwTRC", thread: )" + n(second) + R"(, stack: 2500, parameter: null, from: 1})",
            }));
  // The three threads may end in any order, so their lines are sorted before the comparison and
  // the expected ones stand in alphabetical order. The start lines need no sorting: this thread
  // made the starts one after another.
  std::vector<std::string> returned = spy.Lines("returned");
  std::sort(returned.begin(), returned.end());
  EXPECT_EQ(returned, (std::vector<std::string>{
                          R"(returned {returned: "Berko:BrwARH", thread: )" + n(with_text) + "}",
                          R"(returned {returned: "Wupa:BrwFMT", thread: )" + n(first) + "}",
                          R"(returned {returned: "Zept9:BrwTRC", thread: )" + n(second) + "}",
                      }));
}

}  // namespace
}  // namespace runtime::test
