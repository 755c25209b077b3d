#pragma once
// Which thread owns which open window, so that a display's input can be
// routed to the window's thread. A window registers itself when it opens and
// leaves when it closes. Any thread may call these.

#include <optional>

#include "runtime/thread/Message.h"

namespace runtime::detail {

WindowId NextWindowId();
void RegisterWindow(WindowId window, ThreadNumber thread);
void UnregisterWindow(WindowId window);
std::optional<ThreadNumber> WindowThread(WindowId window);

}  // namespace runtime::detail
