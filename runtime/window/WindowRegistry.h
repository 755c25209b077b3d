#pragma once
// Which thread owns which open window, so that a display's input can be
// routed to the window's thread, and the stack of open windows of the calling
// thread (the window opened last handles the thread's inbox). Any thread may
// call these.

#include <optional>
#include <vector>

#include "runtime/thread/Message.h"

namespace runtime {

class Window;

namespace detail {

WindowId NextWindowId();
void RegisterWindow(WindowId window, ThreadNumber thread);
void UnregisterWindow(WindowId window);
std::optional<ThreadNumber> WindowThread(WindowId window);

// The calling thread's open windows, oldest first.
std::vector<Window*>& ThreadWindows();

}  // namespace detail
}  // namespace runtime
