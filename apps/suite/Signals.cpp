#include "apps/suite/Signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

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

// Only async-signal-safe calls in here.
void OnEndSignal(int number) {
  const int saved_errno = errno;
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
  errno = saved_errno;
}

}  // namespace

void WatchEndSignals() {
  if (wake_pipe[0] >= 0) return;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  terminal_saved = isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &terminal) == 0;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // Every ending signal waits while the handler runs, so that the first is
  // recorded before a second is taken.
  for (const int number : kEndSignals) sigaddset(&action.sa_mask, number);
  action.sa_flags = SA_RESTART;
  for (const int number : kEndSignals) sigaction(number, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

void ModuleStarting() { module_started.store(true); }

int EndSignalFd() { return wake_pipe[0]; }

int EndSignal() { return first_signal.load(); }

}  // namespace suite
