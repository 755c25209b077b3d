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

#include <memory>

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

// The process's display; nullptr for none. Set it before the first window
// opens and keep it alive until the last one has closed.
TAVRT_API void SetDisplay(Display* display);
TAVRT_API Display* CurrentDisplay();

// From any thread: queue the person's input for `window`; dropped when the
// window has gone. Returns false when the window is not known (any more).
TAVRT_API bool PostInput(std::uint64_t window, Input input);
// From any thread: answer an open message box; false when it is not open.
// The window's thread counts as busy again before this returns.
TAVRT_API bool AnswerMessage(MessageId id, Button button);

}  // namespace runtime
