#pragma once
// Closing every window of the process from outside, as the person would with
// each close box.

#include <chrono>

#include "runtime/base/Export.h"

namespace runtime {

// Answers every open message box as closed and asks every open window to
// close (a close request to its thread, again now and then while it stays
// open), until no window is open or `deadline` has passed. False on the
// deadline. Any thread that has no window of its own open.
TAVRT_API bool CloseEveryWindow(std::chrono::milliseconds deadline);

}  // namespace runtime
