#pragma once
// Stops the process loudly on a broken invariant: a programmer error that
// must not be papered over, such as a window touched from a thread that does
// not own it, a thread's state machine driven wrongly, a record layout that
// does not fit its record, or a module's managers used after they are gone.
// Writes one line on standard error, "tavrix: " and `what`, and aborts, in
// every build. Any thread; the one way the libraries of the process stop.

#include <string_view>

#include "runtime/base/Export.h"

namespace runtime {

[[noreturn]] TAVRT_API void Fatal(std::string_view what);

}  // namespace runtime
