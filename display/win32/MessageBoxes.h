#pragma once
// The runtime's message boxes as the system's own (MessageBoxW), each on a
// thread of its own, owned by the window it stands over. A box blocks only
// the runtime thread that asked for it (which waits for the answer anyway):
// the display's thread goes on showing every window, and two boxes over two
// windows are answered in either order, as neither waits inside the other's
// modal loop.
//
// The box has the icon, buttons and default asked for. MessageBoxW offers
// fixed sets of buttons, so the box takes the set with as many buttons
// (with Cancel where Cancel was asked for, for Escape and the close box) and
// gives each its Spanish caption and meaning. Help is the system's own
// button beside them.
//
// Open, Dismiss and the accessors on the display's thread, which must keep
// its messages flowing (the box's thread asks the owner window for things
// while the box opens and closes).

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "runtime/display/MessageBox.h"

namespace win32display {

class MessageBoxes {
 public:
  // `wake` hears kEnded (wparam: the box's id) when a box's thread is done.
  explicit MessageBoxes(HWND wake);
  // Dismisses every box still open and waits for their threads.
  ~MessageBoxes();
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;

  static constexpr UINT kEnded = WM_APP + 2;
  // `wake` hears kShown (wparam: the box's id) when a box is on the screen.
  static constexpr UINT kShown = WM_APP + 3;

  // Shows `request` over `owner` (nullptr: over no window).
  void Open(std::shared_ptr<const runtime::MessageRequest> request, HWND owner);
  // The runtime stopped waiting: the box goes without answering.
  void Dismiss(runtime::MessageId id);
  // Dismisses the boxes over `window` and waits until they are gone.
  void DismissOver(std::uint64_t window);
  // A box's thread ended (kEnded): its thread is reaped.
  void Ended(runtime::MessageId id);
  // A box came on the screen (kShown): it becomes the active window, which
  // its own thread may not make it, as the system gives the foreground only
  // to the thread the person works with (the display's).
  void Shown(runtime::MessageId id);

  // The box's window once it is on the screen, else nullptr.
  HWND Box(runtime::MessageId id) const;
  HWND BoxOver(std::uint64_t window) const;

  // What a box of `request` shows: the system's set of buttons, and the
  // answer each of its button ids stands for, in order.
  struct Layout {
    UINT style = MB_OK;  // the buttons, the default and the icon
    std::vector<std::pair<int, runtime::Button>> buttons;
  };
  static Layout LayoutOf(const runtime::MessageRequest& request);

  // One box on the screen, shared with its thread.
  struct Open_;

 private:
  static DWORD WINAPI Run(void* open);
  void Wait(std::vector<HANDLE> threads);

  HWND wake_;
  std::map<runtime::MessageId, std::unique_ptr<Open_>> open_;
};

}  // namespace win32display
