#pragma once
// Event numbers and levels of the runtime's event loop. 1, 2, 15 and 0x231 are
// fixed by the suite's modules; numbers from 0x400 up belong to the modules
// (0x400 "come forward", 99999 "show the tree again") and pass through the
// loop as window events.

namespace runtime::event {

inline constexpr int kAccepted = 1;         // a control was accepted (button, list row confirmed, entry)
inline constexpr int kNewSelection = 2;     // the highlighted row of a list moved
inline constexpr int kAlertKey = 15;        // an alerted key was pressed
inline constexpr int kCloseWindow = 0x101;  // the person or the suite asks the window to close
inline constexpr int kOpenWindow = 0x102;   // the window is shown; first event of its loop
inline constexpr int kNotify = 0x103;       // a notification arrived for the thread
inline constexpr int kResized = 0x231;      // the window was resized
inline constexpr int kFirstUserEvent = 0x400;

}  // namespace runtime::event
