#pragma once
// The runtime's display for people on Windows: every runtime window as a
// native window with the common controls, on the thread that made the
// display (the GUI thread). The runtime calls the Display operations on the
// windows' own threads; each call only queues the snapshot or request and
// wakes the GUI thread with a posted message, and the GUI thread builds and
// updates the windows from the snapshots alone when its message loop takes
// that message. The person's input goes back with runtime::PostInput,
// message answers with runtime::AnswerMessage. So no window of the screen is
// touched off the GUI thread and no runtime window off its own thread.
//
// Message boxes run each on a thread of their own (MessageBoxes.h), which
// blocks only the runtime thread that asked.
//
// Construct and destroy on the GUI thread, which must run a message loop
// (GetMessage / DispatchMessage, or PumpMessages below) for the windows to
// show and take input. Install it with runtime::SetDisplay; keep it alive
// until the last window has closed. The GUI-thread operations below are for
// hosts and tests.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/display/Display.h"

namespace win32display {

class ImageLibrary;
class WindowView;

class Win32Display final : public runtime::Display {
 public:
  Win32Display();
  ~Win32Display() override;
  Win32Display(const Win32Display&) = delete;
  Win32Display& operator=(const Win32Display&) = delete;

  // runtime::Display; any thread.
  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override;
  void WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override;
  void WindowClosed(std::uint64_t window) override;
  void MessageOpened(std::shared_ptr<const runtime::MessageRequest> request) override;
  void MessageClosed(runtime::MessageId id) override;

  // GUI thread.
  ImageLibrary& Images();
  WindowView* View(std::uint64_t window) const;  // nullptr when not open
  std::vector<WindowView*> Views() const;        // in the order they opened
  // The system's box open over `window` once it is on the screen; nullptr when none.
  HWND MessageBoxOver(std::uint64_t window) const;
  // Shows everything queued so far at once, without waiting for the message loop.
  void Flush();

 private:
  static LRESULT CALLBACK WakeProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void Drain();
  class Shower;  // how each note shows here (runtime::NoteShower)
  struct Private;
  std::unique_ptr<Private> private_;
};

// Runs the calling thread's message loop until `done()` holds or `deadline`
// passed; false on the deadline. For tests and the program's own waits.
bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline);

}  // namespace win32display
