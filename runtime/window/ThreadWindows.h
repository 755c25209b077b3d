#pragma once
// The stack of open windows of the calling thread: the window opened last
// handles the thread's inbox. Only the calling thread's own.

#include <vector>

#include "runtime/base/Export.h"

namespace runtime {

class Window;

namespace detail {

// The calling thread's open windows, oldest first.
TAVRT_API std::vector<Window*>& ThreadWindows();

}  // namespace detail
}  // namespace runtime
