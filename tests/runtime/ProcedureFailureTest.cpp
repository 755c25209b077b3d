/*
 * Checks how an exception that ends a thread's procedure is reported: to the installed reporter
 * or, without one, as a single line on stderr. Each test starts a procedure that throws, waits for
 * its thread to end, and only then compares the log, the captured stderr or the trace, because the
 * report is made by the ending thread itself. The reporter is shared by all threads of the
 * program, so the fixture removes it after each test.
 */
#include "runtime/thread/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ThreadTestSupport.h"
#include "TraceSpy.h"
#include "runtime/thread/PerThread.h"
#include "tests/support/TestProcedures.h"

namespace runtime::test {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Tells the log when the thread that used it ends, so that a test sees whether
// a report came while the thread's values were still there.
struct EndWitness {
  ~EndWitness() {
    if (log != nullptr) log->Add("values destroyed");
  }
  // Set by the thread that is to be watched; while it is null the destructor records nothing. The
  // Log has to outlive that thread.
  Log* log = nullptr;
};
PerThread<EndWitness> end_witness;

// A procedure that throws, with the text its report is expected to carry.
struct Thrower {
  const char* name;
  std::function<void()> raise;
  std::string text;
};
// The first exception derives from std::exception and is reported by its what(); the second is a
// plain int with no text to ask for, so a fixed wording stands in.
const Thrower kThrowers[] = {
    {"Wupa:BrwFMT", [] { throw std::runtime_error("sin memoria"); }, "sin memoria"},
    {"Berko:BrwARH", [] { throw 42; }, "unknown exception"},
};

class ProcedureFailures : public ThreadsTest {
 protected:
  // The reporters refer to locals of the test body, which are gone by now, so none may stay
  // installed for a later failure to call.
  void TearDown() override {
    SetProcedureFailureReporter(nullptr);
    ThreadsTest::TearDown();
  }
};

TEST_F(ProcedureFailures, TheInstalledReporterHearsOfItOnTheEndingThreadAndNothingGoesToStderr) {
  for (const Thrower& thrower : kThrowers) {
    Log log;
    // Also replaces the reporter of the round before, whose log no longer exists, before the next
    // thread starts.
    SetProcedureFailureReporter([&log](const ProcedureFailure& failure) {
      log.Add(std::string(failure.procedure) + " on " + std::to_string(failure.thread) + ": " +
              std::string(failure.exception) + (ThisThread() == failure.thread ? "" : " elsewhere"));
    });
    CaptureStderr();
    const ThreadNumber thread = Start(
        thrower.name,
        [&log, raise = thrower.raise] {
          end_witness->log = &log;
          raise();
        },
        0);
    ASSERT_NE(thread, kNoThread);
    ASSERT_TRUE(WaitEnded(thread, kDeadline));
    EXPECT_EQ(GetCapturedStderr(), "");
    // The order matters: the report comes before "values destroyed", so the reporter can still use
    // the thread's own values.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               std::string(thrower.name) + " on " + std::to_string(thread) + ": " + thrower.text,
                               "values destroyed",
                           }));
  }
  // A procedure that returns is not a failure.
  Log log;
  SetProcedureFailureReporter([&log](const ProcedureFailure&) { log.Add("reported"); });
  const ThreadNumber quiet = Start(
      "returns", [] {}, 0);
  ASSERT_TRUE(WaitEnded(quiet, kDeadline));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ProcedureFailures, WithNoReporterEachFailureIsOneWholeLineOnStderr) {
  for (const Thrower& thrower : kThrowers) {
    CaptureStderr();
    const ThreadNumber thread = Start(thrower.name, thrower.raise, 0);
    ASSERT_NE(thread, kNoThread);
    ASSERT_TRUE(WaitEnded(thread, kDeadline));
    // The whole output is compared, newline included, so a second report or any stray text fails
    // as well.
    EXPECT_EQ(GetCapturedStderr(), "tavrix: procedure " + std::string(thrower.name) + " on thread " +
                                       std::to_string(thread) + " ended by an exception: " + thrower.text + "\n");
  }

  // Many at once, with long texts: no line is broken into by another.
  constexpr int kThreads = 8;
  // Holds the threads back until all eight are started, so that their reports compete for stderr.
  Gate go;
  std::vector<std::string> expected;
  CaptureStderr();
  for (int i = 0; i < kThreads; ++i) {
    // 4000 times one letter, from 'a' for the first thread to 'h' for the eighth, so a line broken
    // into by another would show a foreign letter or a wrong length.
    const std::string text(4000, static_cast<char>('a' + i));
    const ThreadNumber thread = Start(
        "Zept9:Masivo",
        [&go, text] {
          go.Wait();
          throw std::runtime_error(text);
        },
        0);
    ASSERT_NE(thread, kNoThread);
    expected.push_back("tavrix: procedure Zept9:Masivo on thread " + std::to_string(thread) +
                       " ended by an exception: " + text);
  }
  go.Open();
  ASSERT_TRUE(WaitAllEnded(kDeadline));
  // Read only after all threads have ended; a report still to come would be missing from the
  // capture.
  std::istringstream written(GetCapturedStderr());
  std::vector<std::string> lines;
  for (std::string line; std::getline(written, line);) lines.push_back(line);
  // The threads may finish in any order, so both lists are sorted, and the comparison is of whole
  // lines and their number.
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
}

// A launcher's table, in this program, of procedures that another library
// owns. On Windows that library is another DLL, where the address of its
// function, taken for a table like this one, is an import stub of this
// program's own and not the function: what the runtime reports comes from the
// descriptor the library exports, never from an entry point's address.
struct ForeignProcedure {
  // Exactly one of the two descriptors is set in each row, and the test picks the matching Start()
  // by which one is not null.
  const NamedProcedure* procedure;
  const NamedTextProcedure* text_procedure;
  const char* text;
  const char* name;
  const char* what;
};
// The second procedure is expected to throw the very text it was given. Its byte 0xF1 must come
// through both the report and the trace unchanged.
const ForeignProcedure kForeignProcedures[] = {
    {&testing::kFails, nullptr, nullptr, "Prueba:Falla", "sin papel"},
    {nullptr, &testing::kRepeats, "a\xF1o", "Prueba:Repite", "a\xF1o"},
};

TEST_F(ProcedureFailures, AnotherLibrarysProcedureIsReportedUnderTheNameItsLibraryGaveIt) {
  for (const ForeignProcedure& foreign : kForeignProcedures) {
    SCOPED_TRACE(foreign.name);
    // In place before Start(), so that the start line is caught too.
    TraceSpy spy;
    CaptureStderr();
    const ThreadNumber thread = foreign.procedure != nullptr ? Start(*foreign.procedure, 25000)
                                                             : Start(*foreign.text_procedure, 25000, foreign.text);
    ASSERT_NE(thread, kNoThread);
    ASSERT_TRUE(WaitEnded(thread, kDeadline));
    const std::string n = std::to_string(thread);
    EXPECT_EQ(GetCapturedStderr(), "tavrix: procedure " + std::string(foreign.name) + " on thread " + n +
                                       " ended by an exception: " + foreign.what + "\n");
    // The trace puts a text parameter in quotes and writes a bare null for a procedure that takes
    // none.
    const std::string parameter = foreign.text != nullptr ? "\"" + std::string(foreign.text) + "\"" : "null";
    EXPECT_EQ(spy.Lines(), (std::vector<std::string>{
                               "start {start: \"" + std::string(foreign.name) + "\", thread: " + n +
                                   ", stack: 25000, parameter: " + parameter + ", from: 1}",
                               "returned {returned: \"" + std::string(foreign.name) + "\", thread: " + n +
                                   ", exception: \"" + foreign.what + "\"}",
                           }));
  }
}

// Once the call that replaces a reporter has returned, its caller may destroy what the old one
// referred to, which holds only if no thread is still running it.
TEST_F(ProcedureFailures, ReplacingTheReporterWaitsForACallStillInTheOldOne) {
  Gate inside;
  Gate leave;
  SetProcedureFailureReporter([&](const ProcedureFailure&) {
    inside.Open();
    leave.Wait();
  });
  const ThreadNumber thread = Start(
      "slow report", [] { throw std::runtime_error("x"); }, 0);
  ASSERT_TRUE(inside.Wait());

  Gate replaced;
  // The replacement is expected to block, so it runs on a thread of its own and leaves the test's
  // thread free to open `leave`.
  std::thread replacer([&] {
    SetProcedureFailureReporter([](const ProcedureFailure&) {});
    replaced.Open();
  });
  // This wait is meant to run out: `replaced` must stay shut for as long as the old reporter is
  // held inside.
  EXPECT_FALSE(replaced.Wait(kNotHappening)) << "returned while the old reporter was running";
  // Has to come before the next wait, as the replacement can return only after the old reporter
  // has.
  leave.Open();
  EXPECT_TRUE(replaced.Wait());
  replacer.join();
  EXPECT_TRUE(WaitEnded(thread, kDeadline));
}

}  // namespace
}  // namespace runtime::test
