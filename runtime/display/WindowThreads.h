#pragma once
// Which thread owns which open window, so that a display's input can be
// routed to the window's thread. A window registers itself when it opens and
// leaves when it closes. Any thread may call these.

#include <optional>
#include <utility>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/thread/Message.h"

namespace runtime::detail {

TAVRT_API WindowId NextWindowId();
TAVRT_API void RegisterWindow(WindowId window, ThreadNumber thread);
TAVRT_API void UnregisterWindow(WindowId window);
TAVRT_API std::optional<ThreadNumber> WindowThread(WindowId window);
// Every open window with its thread, oldest first.
TAVRT_API std::vector<std::pair<WindowId, ThreadNumber>> RegisteredWindows();

}  // namespace runtime::detail
