#pragma once
// The suite in the text console: a headless display, the tree console
// (apps/treeconsole) reading commands from standard input and printing states
// to `out`, the module loaded and run by the host kit until `quit`, the end
// of the input, an ending signal (Signals.h) or a failed write to `out`.
// Returns the exit code.
// On the main thread, once.

#include <memory>
#include <ostream>

#include "apps/host/Host.h"
#include "apps/host/TreeHost.h"
#include "apps/suite/Settings.h"
#include "display/console/LineSource.h"
#include "runtime/display/HeadlessDisplay.h"

namespace suite {

int RunConsole(const Settings& settings, std::ostream& out, std::ostream& err);

// Standard input as the console reads it: with line editing and a history
// where a person types at a terminal in text mode (the editing shown on
// standard output, or on standard error when only that is a terminal), else
// as it comes. Either stops reading once an ending signal came.
std::unique_ptr<console::LineSource> StandardInput(const Settings& settings);

// One console session on `host`, for every mode that reads commands: the
// console is built before the module is loaded (so that it sees every
// trace), then the module runs from INIT until the console ends, and the
// host shuts down. The console talks to `commands`, which is the host itself
// or a host wrapped by the mode. Returns the exit code so far: 0, 1 when the
// module is missing, 6 when `out` failed (said on `err` in one line),
// 128 + the signal's number when a signal ended it; `ended` tells whether
// every thread ended.
int RunConsoleSession(hostkit::Host& host, hostkit::TreeHost& commands, runtime::HeadlessDisplay& display,
                      const Settings& settings, console::LineSource& input, std::ostream& out, std::ostream& err,
                      hostkit::Ended& ended);

}  // namespace suite
