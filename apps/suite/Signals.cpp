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
int wake_pipe[2] = {-1, -1};
// The terminal as it was at start, for a second signal that leaves while a
// line editor has it in its own mode.
bool terminal_saved = false;
termios terminal{};

// Only async-signal-safe calls in here.
void OnEndSignal(int number) {
  const int saved_errno = errno;
  int none = 0;
  if (!first_signal.compare_exchange_strong(none, number)) {
    if (terminal_saved) tcsetattr(STDIN_FILENO, TCSANOW, &terminal);
    constexpr char kLine[] = "tavrix-suite: a second signal; ending at once\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
    _exit(ExitForSignal(number));
  }
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wake_pipe[1], &byte, 1);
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

int EndSignalFd() { return wake_pipe[0]; }

int EndSignal() { return first_signal.load(); }

}  // namespace suite
