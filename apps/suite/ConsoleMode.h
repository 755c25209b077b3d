#pragma once
// The suite in the text console: a headless display, the console reading
// commands from `in` and printing states to `out`, the module loaded and run
// by the host until `quit` or the end of the input. Returns the exit code.
// On the main thread, once.

#include <istream>
#include <ostream>

#include "apps/suite/Settings.h"

namespace suite {

int RunConsole(const Settings& settings, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace suite
