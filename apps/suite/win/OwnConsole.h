#pragma once
// One program for the console and the desktop. tavrix-suite.exe is a
// console program: started from a command prompt it shares the prompt's
// console, and its console modes read and write there (the prompt waits for
// it, standard input and output are the prompt's, pipes and redirections
// work as for any console program). Started by a double click, Windows gives
// it a console of its own, which a desktop run does not want: that console
// is hidden at once and let go, so no stray console window stays beside the
// frame (it may show for a moment while the program starts).
//
// A program of the GUI subsystem that attaches to its parent's console
// would show no console at all, but the prompt would not wait for it and
// would read the same keyboard as the console mode: so the console
// subsystem, and the console let go where it is the program's own.
//
// SettleConsole runs first in main, before anything writes to the console.

namespace suitewin {

// Whether the command line asks for a run that reads or writes the console:
// the console modes (--console, --json, --screenshot, --events) and what only
// prints (--help, --version). A mode that a profile file names is not seen
// here, nor the usage of a malformed command line: those are for a program
// started from a prompt, whose console is never let go.
bool WantsConsole(int argc, const char* const* argv);

// Lets the console go when it is the program's own (no other process shares
// it) and the command line wants none.
void SettleConsole(int argc, const char* const* argv);

}  // namespace suitewin
