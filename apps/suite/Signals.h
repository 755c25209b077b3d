#pragma once
// The signals that end the suite as `quit` does: SIGINT (Ctrl-C), SIGTERM and
// SIGHUP. After WatchEndSignals() and until ModuleStarting(), one of them
// ends the process at once with 128 + its number: nothing runs yet that KILL
// would have to end, and the start may be waiting in a call that a signal
// does not cut short (opening a FIFO named as the profile, reading a pipe,
// waiting for a lock on the security database). From ModuleStarting() on,
// the first of them is recorded (EndSignal()) and makes EndSignalFd()
// readable, for good: the console's reading of its input and the desktop's
// event loop watch that descriptor and end the suite in their own way, KILL
// first. A second SIGINT or SIGTERM ends the process at once, with 128 + its
// number, the terminal's settings put back; a SIGHUP after the first ending
// signal changes nothing, since a terminal that goes away is told by more
// than one sender (the kernel, the shell), and the ending it began goes on.
// The ending signals are blocked in every thread and taken in turn by a
// thread of their own, so that one is taken at once whatever the others are
// doing; one that was sent but not yet taken counts for EndSignal(). SIGPIPE
// is ignored, so that a write into a closed pipe fails and is seen as the
// failed write it is.
//
// Windows has no signals; its console's events stand for them, with the
// numbers and so the exit codes they have on Linux: Ctrl+C for SIGINT,
// Ctrl+Break for SIGTERM, the console window closed (or the session ending)
// for SIGHUP. There EndSignalEvent(), an event set for good, takes the
// descriptor's place.
//
// WatchEndSignals() once, on the main thread, before anything else and
// before any other thread starts; ModuleStarting() on the main thread, before
// INIT; the others from any thread.

namespace suite {

inline constexpr int kSignalHangUp = 1;
inline constexpr int kSignalInterrupt = 2;
inline constexpr int kSignalTerminate = 15;

void WatchEndSignals();
// From now on an ending signal ends the suite through KILL (see above).
void ModuleStarting();
#if defined(_WIN32)
// Set once an ending event came; nullptr before WatchEndSignals().
void* EndSignalEvent();
#else
// Readable once an ending signal came; -1 before WatchEndSignals().
int EndSignalFd();
#endif
// The first ending signal's number; 0 while none came.
int EndSignal();

// What an ending signal does (the rule above, for both systems' handlers),
// given whether the module started and the first one that came (0: none).
enum class SignalStep {
  EndAtOnce,  // before the module starts, or a second SIGINT or SIGTERM
  Record,     // the first one: the suite ends in its own way
  Ignore,     // a hang-up after the first one
};
constexpr SignalStep StepFor(bool module_started, int first, int number) {
  if (!module_started) return SignalStep::EndAtOnce;
  if (first == 0) return SignalStep::Record;
  return number == kSignalHangUp ? SignalStep::Ignore : SignalStep::EndAtOnce;
}

}  // namespace suite
