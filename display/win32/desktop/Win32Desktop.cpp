// The desktop display library on Windows (tavdesk.dll): the native display
// for a program that installed no display of its own, which the runtime loads
// when such a program shows its first window (runtime/display/DesktopPlugin.h).
//
// The display lives on a GUI thread of the library's own, which owns every
// window of the display and runs its message loop, as the suite's main
// thread does for the suite. The library brings its own images and the
// manifest of the common controls it is drawn with (DisplayModule.h), since
// the program that loads it has neither.

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "display/win32/DisplayModule.h"
#include "display/win32/Win32Display.h"
#include "runtime/display/DesktopPlugin.h"

namespace {

void SayWhy(const std::string& why, char* to, std::size_t size) {
  if (size == 0) return;
  const std::size_t length = std::min(why.size(), size - 1);
  std::memcpy(to, why.data(), length);
  to[length] = '\0';
}

// A service's window station has no desktop that a person sees: a window
// there would never be seen, nor closed.
bool SeenByAPerson() {
  USEROBJECTFLAGS flags{};
  HWINSTA station = GetProcessWindowStation();
  if (station == nullptr) return false;
  if (!GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) return true;
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

// What the runtime holds: the display, and the thread that keeps it.
class Win32Desktop final : public runtime::Display {
 public:
  // Starts the GUI thread and its display; nullptr with `why` when that failed.
  static Win32Desktop* Start(std::string& why);

  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    display_->WindowOpened(std::move(snapshot));
  }
  void WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    display_->WindowChanged(std::move(snapshot));
  }
  void WindowClosed(std::uint64_t window) override { display_->WindowClosed(window); }
  void MessageOpened(std::shared_ptr<const runtime::MessageRequest> request) override {
    display_->MessageOpened(std::move(request));
  }
  void MessageClosed(runtime::MessageId id) override { display_->MessageClosed(id); }

  // Ends the message loop and waits for the GUI thread, which destroys the
  // display's windows on its way out.
  void Close();

 private:
  static DWORD WINAPI Run(void* self);

  win32display::Win32Display* display_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD thread_id_ = 0;
  HANDLE ready_ = nullptr;  // set once the display exists and the loop is about to run
};

DWORD WINAPI Win32Desktop::Run(void* raw) {
  auto* self = static_cast<Win32Desktop*>(raw);
  {
    const win32display::ActivatedControls controls;
    // The thread's message queue exists before anyone may post to it.
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    auto display = std::make_unique<win32display::Win32Display>();
    self->display_ = display.get();
    SetEvent(self->ready_);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // The display takes its windows and boxes down as it goes.
  }
  return 0;
}

Win32Desktop* Win32Desktop::Start(std::string& why) {
  auto desktop = std::make_unique<Win32Desktop>();
  desktop->ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (desktop->ready_ == nullptr) {
    why = "cannot start the desktop's thread (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  desktop->thread_ = CreateThread(nullptr, 0, &Win32Desktop::Run, desktop.get(), 0, &desktop->thread_id_);
  if (desktop->thread_ == nullptr) {
    why = "cannot start the desktop's thread (error " + std::to_string(GetLastError()) + ")";
    CloseHandle(desktop->ready_);
    return nullptr;
  }
  const HANDLE both[] = {desktop->ready_, desktop->thread_};
  if (WaitForMultipleObjects(2, both, FALSE, INFINITE) != WAIT_OBJECT_0) {
    why = "the desktop's thread ended as it started";
    CloseHandle(desktop->thread_);
    CloseHandle(desktop->ready_);
    return nullptr;
  }
  return desktop.release();
}

void Win32Desktop::Close() {
  PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(ready_);
  delete this;
}

}  // namespace

extern "C" __declspec(dllexport) runtime::Display* TavrixOpenDesktop(runtime::DesktopGone, char* why,
                                                                     std::size_t size) {
  if (!SeenByAPerson()) {
    SayWhy("this process has no desktop that a person sees (a service's window station)", why, size);
    return nullptr;
  }
  std::string reason;
  Win32Desktop* desktop = Win32Desktop::Start(reason);
  if (desktop == nullptr) SayWhy(reason, why, size);
  return desktop;
}

extern "C" __declspec(dllexport) void TavrixCloseDesktop(runtime::Display* display) {
  static_cast<Win32Desktop*>(display)->Close();
}
