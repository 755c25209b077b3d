#pragma once
// How the suite ends: every exit code of the program, in one place (docs and
// --help list them in this order), and the way out when threads outlive KILL.

#include <ostream>

namespace suite {

inline constexpr int kExitNormal = 0;            // quit, the end of input, or the frame closed
inline constexpr int kExitModuleMissing = 1;     // the module could not be loaded
inline constexpr int kExitUsage = 2;             // malformed options or profile file
inline constexpr int kExitThreadsLeft = 3;       // threads outlived the shutdown deadline
inline constexpr int kExitNoPicture = 4;         // --screenshot could not write its picture
inline constexpr int kExitNoDisplay = 5;         // --gui, and no display answers
inline constexpr int kExitOutputFailed = 6;      // standard output could not be written
inline constexpr int kExitSecurityDatabase = 7;  // the security database cannot be used
inline constexpr int kExitSignalBase = 128;      // ended by signal n: 128 + n, as a shell reports it

constexpr int ExitForSignal(int signal) { return kExitSignalBase + signal; }

// The list above as --help ends with it.
inline constexpr const char* kExitCodesHelp =
    "Exit codes:\n"
    "  0        ended normally (quit, the end of standard input, the frame window closed)\n"
    "  1        the module could not be loaded\n"
    "  2        malformed options or profile file\n"
    "  3        threads still running after the shutdown deadline\n"
    "  4        --screenshot could not write the picture\n"
    "  5        --gui, and no graphical display answers\n"
    "  6        standard output could not be written\n"
    "  7        the security database cannot be used (missing, corrupt, not of our schema)\n"
    "  128+n    ended by signal n\n";

// A thread that would not end still uses the display and the module, so
// neither may go: says so on `err` and leaves the process at once.
[[noreturn]] void LeaveWithThreadsRunning(std::ostream& err, std::ostream& out);

}  // namespace suite
