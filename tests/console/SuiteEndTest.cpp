// How the real program ends when it is stopped from outside: an ending
// signal ends it as `quit` does (KILL, every thread ended, the last state in
// JSON mode, exit 128 + the signal's number), a second one at once, one
// during the start at once; a standard output that cannot be written (a full
// disk, a closed pipe, none at all) ends it after KILL with one line on
// standard error and exit 6; no standard input is an input that has ended.

// Linux: Windows ends the suite by its console's events (SuiteWindowsTest.cpp).
#if !defined(_WIN32)

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "StateQueries.h"
#include "SuiteProcess.h"
#include "tests/support/TempFolder.h"

namespace console::testing {
namespace {

const std::vector<std::string> kKills = {"RQ40:KILL",  "KVB40:KILL",   "BERKO:KILL", "WUPA:KILL",
                                         "ZEPT9:KILL", "PADRENO:KILL", "NUX:KILL"};

TEST(SuiteEnd, EachEndingSignalEndsTheSuiteAsQuitDoes) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(number);
    // A procedure open beside the tree: the end closes every window.
    LiveSuite suite({"--json"});
    suite.Send("press ?Button7\nchoose 3\n");
    ASSERT_TRUE(suite.WaitForLines(3)) << suite.Out();
    suite.Signal(number);
    // Standard input stays open: only the signal ends the program.
    const SuiteRun run = suite.Finish(std::chrono::seconds(60), LiveSuite::Input::KeepOpen);
    EXPECT_EQ(run.exit_code, 128 + number) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<Json> states = run.States();
    ASSERT_EQ(states.size(), 4u) << run.out;
    const Json& last = states.back();
    EXPECT_TRUE(last["command"].is_null());
    EXPECT_EQ(CallsEndingWith(last, ":KILL"), kKills);
    // KILL closed the library's procedure before the host closed the tree.
    ASSERT_EQ(EventsOf(last, "returned").size(), 1u) << last["events"].dump();
    EXPECT_EQ(EventsOf(last, "returned")[0]["returned"], "wupa:BrwFMT");
  }
}

TEST(SuiteEnd, ASignalInTheTextModePrintsNothingMore) {
  LiveSuite suite({"--no-open"});
  suite.Send("help\n");
  ASSERT_TRUE(suite.WaitForOutput("(also: the end of the input)\n")) << suite.Out();
  const std::size_t printed = suite.Out().size();
  suite.Signal(SIGTERM);
  const SuiteRun run = suite.Finish(std::chrono::seconds(60), LiveSuite::Input::KeepOpen);
  EXPECT_EQ(run.exit_code, 128 + SIGTERM) << run.err;
  EXPECT_EQ(run.out.substr(printed), "");
}

TEST(SuiteEnd, ASecondSignalEndsTheSuiteAtOnce) {
  LiveSuite suite({"--json"});
  ASSERT_TRUE(suite.WaitForLines(1)) << suite.Out();
  // Both arrive together once the program runs again: the second one comes
  // while the first one's end has only begun.
  suite.Signal(SIGSTOP);
  suite.Signal(SIGINT);
  suite.Signal(SIGTERM);
  suite.Signal(SIGCONT);
  const SuiteRun run = suite.Finish(std::chrono::seconds(60), LiveSuite::Input::KeepOpen);
  EXPECT_TRUE(run.exit_code == 128 + SIGINT || run.exit_code == 128 + SIGTERM) << run.exit_code;
  EXPECT_EQ(run.err, "tavrix-suite: a second signal; ending at once\n");
}

// A signal and the end of the input that come together (a terminal that
// closes sends both): the suite, stopped while they come, finds both when it
// runs again, and whichever its reading sees first, the signal is how it
// ended.
TEST(SuiteEnd, ASignalThatComesWithTheEndOfTheInputEndsTheSuiteAsThatSignal) {
  constexpr int kTries = 5;
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
      SCOPED_TRACE("signal " + std::to_string(number) + ", try " + std::to_string(attempt));
      LiveSuite suite({"--json", "--no-open"});
      ASSERT_TRUE(suite.WaitForLines(1)) << suite.Out();
      suite.Signal(SIGSTOP);
      suite.CloseInput();
      suite.Signal(number);
      suite.Signal(SIGCONT);
      const SuiteRun run = suite.Finish();
      EXPECT_EQ(run.exit_code, 128 + number) << run.err;
      EXPECT_EQ(run.err, "");
      const std::vector<Json> states = run.States();
      ASSERT_EQ(states.size(), 2u) << run.out;
      EXPECT_EQ(CallsEndingWith(states.back(), ":KILL"), kKills);
    }
  }
}

// Whether the process's main thread is waiting in the system call `number`,
// within the deadline.
bool WaitsIn(pid_t process, long number, std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
  const std::string call = "/proc/" + std::to_string(process) + "/syscall";
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < until) {
    long found = -1;
    if (std::ifstream(call) >> found && found == number) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// The start waits in a call that a signal does not cut short: opening a FIFO
// named as the profile, which no program writes yet, or reading one that
// gives no more. A person's Ctrl-C ends it there as anywhere.
TEST(SuiteEnd, AnEndingSignalEndsTheSuiteWhileItWaitsForItsProfile) {
  const testsupport::TempFolder folder("end-profile");
  const std::string fifo = folder.File("suite.profile");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  for (const bool written : {false, true}) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(written ? "reading" : "opening") + " the profile, signal " + std::to_string(number));
      // A writer that stays: the suite reads its first line and waits for more.
      int writer = -1;
      if (written) {
        writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0) << std::strerror(errno);
        constexpr char kLine[] = "user = Ana\n";
        ASSERT_EQ(write(writer, kLine, sizeof kLine - 1), static_cast<ssize_t>(sizeof kLine - 1));
      }
      LiveSuite suite({"--json", "--profile", fifo});
      EXPECT_TRUE(WaitsIn(suite.Pid(), written ? SYS_read : SYS_openat));
      suite.Signal(number);
      const SuiteRun run = suite.Finish(std::chrono::seconds(20), LiveSuite::Input::KeepOpen);
      if (writer >= 0) close(writer);
      EXPECT_EQ(run.exit_code, 128 + number) << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "");
    }
  }
}

// Standard descriptors that the suite starts without: no input is an input
// that has ended, no output one that cannot be written, and neither is taken
// by what the suite opens itself (its signals' pipe would otherwise be read
// as the input or written as the output).
TEST(SuiteEnd, ClosedStandardDescriptorsAreAnEndedInputOrAFailedOutput) {
  const std::string failed =
      "tavrix-suite: cannot write to standard output: Bad file descriptor; the suite ended after KILL\n";
  struct Case {
    const char* closed;
    int exit_code;
    std::size_t states;
    std::string err;
  };
  const Case cases[] = {
      {"<&-", 0, 2, ""},
      {">&-", 6, 0, failed},
      {"<&- >&-", 6, 0, failed},
      {"2>&-", 0, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    const SuiteRun run = RunSuite({"--json"}, "wait\n", SuiteStart{{}, std::string("exec \"$0\" \"$@\" ") + c.closed},
                                  std::chrono::seconds(30));
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_EQ(run.err, c.err);
    const std::vector<Json> states = run.States();
    ASSERT_EQ(states.size(), c.states) << run.out;
    if (!states.empty()) {
      EXPECT_EQ(CallsEndingWith(states.back(), ":KILL"), kKills);
    }
  }
}

// Another program holds the security database's write lock while the
// administrator saves: the save waits for it, and the suite's end (here a
// signal, which the console hears while it waits for the save) ends the
// wait. Nothing is written, a line says which change was lost, and KILL ends
// every thread in time.
TEST(SuiteEnd, TheEndCutsShortASaveThatWaitsForAnotherProgramsLock) {
  const testsupport::TempFolder folder("end-lock");
  const std::string db = folder.File("security.db");
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"user", "add", "Ana", "--group", "ADM"},
        std::vector<std::string>{"grant", "--application", "CONTA", "--group", "ADM", "--procedure", "*"}}) {
    std::vector<std::string> arguments = {"security", "--db", db};
    arguments.insert(arguments.end(), command.begin(), command.end());
    const SuiteRun run = RunSuite(arguments, "");
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LiveSuite suite({"--json", "--security-db", db, "--user", "Ana", "--application", "CONTA"});
  suite.Send("key alt+f12\nanswer yes\nright ?Button4 hidden\n");
  ASSERT_TRUE(suite.WaitForLines(4)) << suite.Out();
  const auto saved = std::chrono::steady_clock::now();
  suite.Send("save\n");
  // The save waits up to 8 seconds for the lock: no state comes for it in
  // the time the test gives it to begin waiting.
  EXPECT_FALSE(suite.WaitForLines(5, std::chrono::milliseconds(1500))) << suite.Out();
  suite.Signal(SIGTERM);
  const SuiteRun run = suite.Finish(std::chrono::seconds(60), LiveSuite::Input::KeepOpen);
  const auto took = std::chrono::steady_clock::now() - saved;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(run.exit_code, 128 + SIGTERM) << run.err;
  EXPECT_LT(took, std::chrono::seconds(6)) << "the end waited for the lock";
  EXPECT_EQ(run.err, "tavrix-suite: " + db +
                         ": another program held the file's lock as the suite ended; nothing was written (1 change "
                         "to the rights of TavRIX:TreeApp not saved)\n");
  const std::vector<Json> states = run.States();
  ASSERT_FALSE(states.empty()) << run.out;
  EXPECT_EQ(CallsEndingWith(states.back(), ":KILL"), kKills);
  const SuiteRun listed = RunSuite({"security", "--db", db, "list"}, "");
  EXPECT_NE(listed.out.find("control rights: none"), std::string::npos) << listed.out;
}

TEST(SuiteEnd, AFullStandardOutputEndsTheSuiteWithExitSix) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--json"}, std::vector<std::string>{}}) {
    SCOPED_TRACE(arguments.empty() ? "text" : "json");
    LiveSuite suite(arguments, "/dev/full");
    suite.Send("wait\nwait\n");
    const SuiteRun run = suite.Finish();
    EXPECT_EQ(run.exit_code, 6);
    EXPECT_EQ(run.err,
              "tavrix-suite: cannot write to standard output: No space left on device; the suite ended after KILL\n");
  }
}

TEST(SuiteEnd, AClosedOutputPipeEndsTheSuiteWithExitSix) {
  LiveSuite suite({"--json"});
  ASSERT_TRUE(suite.WaitForLines(1)) << suite.Out();
  suite.CloseOutput();
  suite.Send("wait\n");
  const SuiteRun run = suite.Finish(std::chrono::seconds(60), LiveSuite::Input::KeepOpen);
  EXPECT_EQ(run.exit_code, 6);
  EXPECT_EQ(run.err, "tavrix-suite: cannot write to standard output: Broken pipe; the suite ended after KILL\n");
}

}  // namespace
}  // namespace console::testing

#endif
