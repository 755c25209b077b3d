#pragma once
// The suite in the text console: a headless display, the tree console
// (apps/treeconsole) reading commands from `in` and printing states to `out`,
// the module loaded and run by the host kit until `quit` or the end of the
// input. Returns the exit code.
// On the main thread, once.

#include <istream>
#include <ostream>

#include "apps/host/Host.h"
#include "apps/host/TreeHost.h"
#include "apps/suite/Settings.h"
#include "runtime/display/HeadlessDisplay.h"

namespace suite {

int RunConsole(const Settings& settings, std::istream& in, std::ostream& out, std::ostream& err);

// One console session on `host`, for every mode that reads commands: the
// console is built before the module is loaded (so that it sees every
// trace), then the module runs from INIT until `quit` or the end of `in`,
// and the host shuts down. The console talks to `commands`, which is the
// host itself or a host wrapped by the mode. Returns the exit code so far;
// `ended` tells whether every thread ended.
int RunConsoleSession(hostkit::Host& host, hostkit::TreeHost& commands, runtime::HeadlessDisplay& display,
                      const Settings& settings, bool prompt, std::istream& in, std::ostream& out, std::ostream& err,
                      hostkit::Ended& ended);

}  // namespace suite
