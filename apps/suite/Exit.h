#pragma once
// How the suite ends besides 0 and 2 (malformed options or profile): the
// exit codes of its modes, and the way out when threads outlive KILL.

#include <ostream>

namespace suite {

inline constexpr int kExitModuleMissing = 1;
inline constexpr int kExitThreadsLeft = 3;
inline constexpr int kExitOutputFailed = 6;

// Ended by the signal `number` (SIGINT, SIGTERM, SIGHUP): as a shell reports it.
constexpr int ExitCodeOfSignal(int number) { return 128 + number; }

// A thread that would not end still uses the display and the module, so
// neither may go: says so on `err` and leaves the process at once.
[[noreturn]] void LeaveWithThreadsRunning(std::ostream& err, std::ostream& out);

}  // namespace suite
