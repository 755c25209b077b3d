#include "apps/suite/Signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <system_error>
#include <thread>

#include "apps/suite/Exit.h"

namespace suite {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
// The numbers the suite's exit codes are made of, on every system.
static_assert(SIGHUP == kSignalHangUp && SIGINT == kSignalInterrupt && SIGTERM == kSignalTerminate);

std::atomic<int> first_signal{0};
std::atomic<bool> module_started{false};
int wake_pipe[2] = {-1, -1};
// The terminal as it was at start, for a signal that ends the process while
// a line editor has it in its own mode.
bool terminal_saved = false;
termios terminal{};

sigset_t EndingSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int number : kEndSignals) sigaddset(&ending, number);
  return ending;
}

// On the signals' own thread, or on a thread that asks how the suite ended.
void Take(int number) {
  const bool started = module_started.load();
  int first = 0;
  SignalStep step = StepFor(started, first, number);
  if (step == SignalStep::Record && !first_signal.compare_exchange_strong(first, number)) {
    step = StepFor(started, first, number);
  }
  switch (step) {
    case SignalStep::EndAtOnce: {
      if (terminal_saved) tcsetattr(STDIN_FILENO, TCSANOW, &terminal);
      if (started) {
        constexpr char kLine[] = "tavrix-suite: a second signal; ending at once\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
      }
      _exit(ExitForSignal(number));
    }
    case SignalStep::Record: {
      const char byte = 1;
      [[maybe_unused]] const ssize_t written = write(wake_pipe[1], &byte, 1);
      break;
    }
    case SignalStep::Ignore: break;
  }
}

}  // namespace

void WatchEndSignals() {
  if (wake_pipe[0] >= 0) return;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  terminal_saved = isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &terminal) == 0;
  signal(SIGPIPE, SIG_IGN);
  // The ending signals are blocked in every thread (the threads started
  // later inherit the mask) and taken in turn by one thread of their own
  // with sigwait. So each is acted on at once, whatever the other threads
  // wait in (opening a FIFO that no program writes, a read), where a handler
  // runs only when the thread it lands on lets it (a sanitizer holds it back
  // until that thread's next call it watches), and nothing done with it
  // needs to be async-signal-safe.
  const sigset_t ending = EndingSignals();
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  try {
    std::thread([ending] {
      for (;;) {
        int number = 0;
        if (sigwait(&ending, &number) == 0) Take(number);
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to take them: the signals end the process as by default.
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
  }
}

void ModuleStarting() { module_started.store(true); }

int EndSignalFd() { return wake_pipe[0]; }

int EndSignal() {
  // A signal that was sent and waits for the signals' thread to take it
  // counts too: the suite asks this as it decides how it ended.
  if (first_signal.load() == 0 && wake_pipe[0] >= 0) {
    const sigset_t ending = EndingSignals();
    const timespec now{0, 0};
    const int number = sigtimedwait(&ending, nullptr, &now);
    if (number > 0) Take(number);
  }
  return first_signal.load();
}

}  // namespace suite
