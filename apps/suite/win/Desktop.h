#pragma once
// The suite on the Windows desktop around a host whose module is loaded: the
// native display installed for every window of the module and the sibling
// libraries (with a headless half that keeps what is open, for the end),
// INIT, the frame window on this thread until the person closes it, KILL,
// and the end with its deadline. Returns whether every thread ended; when
// one did not, `threads_left` runs first, while the display still stands (a
// thread that would not end still uses it), and is not expected to return.
// `started`, when given, runs once the frame is on the screen (tests drive it
// from there). Once `end` (an event, when given: the ending signals') is set,
// the frame closes as the person would close it. On the main thread, which
// is runtime thread 1, once.

#include <functional>

#include "apps/host/Host.h"
#include "apps/suite/win/FrameWindow.h"

namespace suitewin {

hostkit::Ended RunDesktop(hostkit::Host& host, const std::function<void()>& threads_left,
                          const std::function<void(FrameWindow&)>& started = {}, HANDLE end = nullptr);

}  // namespace suitewin
