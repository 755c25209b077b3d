#pragma once
// The signals that end the suite as `quit` does: SIGINT (Ctrl-C), SIGTERM and
// SIGHUP. After WatchEndSignals(), the first of them is recorded
// (EndSignal()) and makes EndSignalFd() readable, for good: the console's
// reading of its input and the desktop's event loop watch that descriptor
// and end the suite in their own way, KILL first. A second one ends the
// process at once, with 128 + its number, the terminal's settings put back.
// SIGPIPE is ignored, so that a write into a closed pipe fails and is seen
// as the failed write it is.
//
// Windows has no signals; its console's events stand for them, with the
// numbers and so the exit codes they have on Linux: Ctrl+C for SIGINT,
// Ctrl+Break for SIGTERM, the console window closed (or the session ending)
// for SIGHUP. There EndSignalEvent(), an event set for good, takes the
// descriptor's place.
//
// WatchEndSignals() once, on the main thread, before anything else; the
// others from any thread.

namespace suite {

inline constexpr int kSignalHangUp = 1;
inline constexpr int kSignalInterrupt = 2;
inline constexpr int kSignalTerminate = 15;

void WatchEndSignals();
#if defined(_WIN32)
// Set once an ending event came; nullptr before WatchEndSignals().
void* EndSignalEvent();
#else
// Readable once an ending signal came; -1 before WatchEndSignals().
int EndSignalFd();
#endif
// The first ending signal's number; 0 while none came.
int EndSignal();

}  // namespace suite
