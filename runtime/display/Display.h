#pragma once
// The one interface between the runtime and a display. The runtime calls a
// display from the windows' own threads, with immutable snapshots; a display
// talks back only through PostInput() and AnswerMessage(), which queue the
// person's doings for the window's thread. No other state is shared, so a
// display may live on a thread of its own (a GUI thread) while every window
// lives on its own runtime thread.
//
// The display's calls must return quickly and must not call back into a
// window. MessageOpened() is followed, once the box is answered or the window
// is gone, by MessageClosed().

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/display/MessageBox.h"
#include "runtime/display/Snapshot.h"
#include "runtime/thread/Input.h"

namespace runtime {

class TAVRT_API Display {
 public:
  virtual ~Display() = default;
  virtual void WindowOpened(std::shared_ptr<const WindowSnapshot> snapshot) = 0;
  virtual void WindowChanged(std::shared_ptr<const WindowSnapshot> snapshot) = 0;
  virtual void WindowClosed(std::uint64_t window) = 0;
  virtual void MessageOpened(std::shared_ptr<const MessageRequest> request) = 0;
  virtual void MessageClosed(MessageId id) = 0;
};

// The process's display. A host that shows the windows itself (the suite's
// desktop, its console, a test) installs its display before its first window;
// nullptr installs none on purpose, and windows then open and run unseen.
// A window keeps the display it was shown on: once SetDisplay() has replaced
// a display, no call reaches the old one any more (the calls running on it
// have returned when SetDisplay() returns, so it may be destroyed then), and
// the message boxes still open on it are answered as closed. Any thread.
//
// A host that installs nothing by the time its first window is shown or its
// first window procedure runs gets the platform's desktop: the runtime loads
// the desktop display from its own folder (libtavdesk.so, tavdesk.dll), which
// shows the windows on a GUI thread of its own, or the host's own Qt
// application where there is one. That choice is made once per process.
TAVRT_API void SetDisplay(Display* display);

// Whether a window procedure may show its window: true but where the runtime
// had to choose the desktop and none can be had (no X or Wayland display
// answers, no desktop for this process, the display library missing). Then a
// window nobody could see or close would wait for good, so the procedure is
// refused, and each refusal says why in one line on standard error. Makes
// the choice above when nothing is installed yet. Any thread.
TAVRT_API bool WindowsCanShow();

// Ends the desktop the runtime took for itself; nothing when the host
// installed its display, or none was taken. Every open message box is
// answered as closed and every open window asked to close; once no window is
// open, or `deadline` has passed, the desktop's windows and its GUI thread
// end. Windows shown later are refused, as where no desktop answers. Not on
// the desktop's GUI thread. (With the windows, in runtime/window.)
TAVRT_API void EndDesktop(std::chrono::milliseconds deadline);

// What is open now, for a host that ends the process: every open window
// (shown or not, hidden ones too) with its thread, and every message box that
// waits for an answer. Any thread.
struct TAVRT_API OpenWindow {
  std::uint64_t window = 0;
  ThreadNumber thread = kNoThread;
};
TAVRT_API std::vector<OpenWindow> OpenWindows();
TAVRT_API std::vector<std::shared_ptr<const MessageRequest>> OpenMessageBoxes();

// From any thread: queue the person's input for `window`; dropped when the
// window has gone. Returns false when the window is not known (any more).
TAVRT_API bool PostInput(std::uint64_t window, Input input);
// From any thread: answer an open message box; false when it is not open.
// The window's thread counts as busy again before this returns.
TAVRT_API bool AnswerMessage(MessageId id, Button button);

}  // namespace runtime
