// The system's threads under the runtime's and the process's signals: a
// started thread takes only the signals of its own faults, so that an ending
// signal (Ctrl+C, SIGTERM, SIGHUP) reaches a thread of the host's, never a
// runtime thread waiting for its next message; the starting thread's own
// mask stays as it was.
#if !defined(_WIN32)

#include <signal.h>

#include <gtest/gtest.h>

#include "ThreadTestSupport.h"
#include "runtime/thread/Thread.h"

namespace runtime::test {
namespace {

using SystemSignals = ThreadsTest;

sigset_t MaskNow() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return mask;
}

TEST_F(SystemSignals, AStartedThreadBlocksTheProcesssSignalsButNotItsOwnFaults) {
  const sigset_t before = MaskNow();
  Handoff<sigset_t> seen;
  const ThreadNumber number = Start(
      "signals", [&] { seen.Put(MaskNow()); }, 64 * 1024);
  ASSERT_NE(number, kNoThread);
  const std::optional<sigset_t> mask = seen.Wait();
  ASSERT_TRUE(mask.has_value());
  for (const int ending : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGCHLD}) {
    EXPECT_EQ(sigismember(&*mask, ending), 1) << ending;
  }
  for (const int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) EXPECT_EQ(sigismember(&*mask, own), 0) << own;
  const sigset_t after = MaskNow();
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    EXPECT_EQ(sigismember(&after, signal_number), sigismember(&before, signal_number))
        << "the starter's own mask: " << signal_number;
  }
  EXPECT_TRUE(WaitEnded(number, kDeadline));
}

}  // namespace
}  // namespace runtime::test

#endif
