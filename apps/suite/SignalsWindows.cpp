#include <windows.h>

#include <atomic>

#include "apps/suite/Exit.h"
#include "apps/suite/Signals.h"

namespace suite {
namespace {

std::atomic<int> first_signal{0};
std::atomic<bool> module_started{false};
HANDLE ended = nullptr;

int SignalFor(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT: return kSignalInterrupt;
    case CTRL_BREAK_EVENT: return kSignalTerminate;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: return kSignalHangUp;
    default: return 0;
  }
}

// Windows calls this on a thread of its own, not in a signal's context.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  const int number = SignalFor(event);
  if (number == 0) return FALSE;
  const bool started = module_started.load();
  int first = 0;
  SignalStep step = StepFor(started, first, number);
  if (step == SignalStep::Record && !first_signal.compare_exchange_strong(first, number)) {
    step = StepFor(started, first, number);
  }
  if (step == SignalStep::EndAtOnce) {
    if (started) {
      constexpr char kLine[] = "tavrix-suite: a second signal; ending at once\n";
      DWORD written = 0;
      WriteFile(GetStdHandle(STD_ERROR_HANDLE), kLine, sizeof kLine - 1, &written, nullptr);
    }
    ExitProcess(static_cast<UINT>(ExitForSignal(number)));
  }
  if (step == SignalStep::Record) SetEvent(ended);
  if (number == kSignalHangUp) {
    // Windows ends the process as soon as this returns (and after a few
    // seconds in any case), so the handler waits: the suite ends in its own
    // way meanwhile, KILL first, and its exit ends this thread too.
    Sleep(INFINITE);
  }
  return TRUE;
}

}  // namespace

void WatchEndSignals() {
  if (ended != nullptr) return;
  ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (ended == nullptr) return;
  // Ctrl+C ends the suite even where the program that started it had it
  // ignored (which a child inherits, and a program started in a group of its
  // own begins with), as SIGINT does on Linux.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void ModuleStarting() { module_started.store(true); }

void* EndSignalEvent() { return ended; }

int EndSignal() { return first_signal.load(); }

}  // namespace suite
