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

#include <memory>
#include <string>
#include <utility>

#include "display/win32/DisplayModule.h"
#include "display/win32/Win32Display.h"
#include "runtime/display/DesktopPlugin.h"

namespace {

// A service's window station has no desktop that a person sees: a window
// there would never be seen, nor closed.
bool SeenByAPerson() {
  USEROBJECTFLAGS flags{};
  HWINSTA station = GetProcessWindowStation();
  if (station == nullptr) return false;
  if (!GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) return true;
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

// The display the runtime is given, and the thread that keeps it.
class Win32Desktop {
 public:
  // Starts the GUI thread and its display; nullptr with `why` when that failed.
  static Win32Desktop* Start(std::string& why);

  win32display::Win32Display& Display() const { return *display_; }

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
  auto made = std::make_unique<Win32Desktop>();
  made->ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (made->ready_ == nullptr) {
    why = "cannot start the desktop's thread (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  made->thread_ = CreateThread(nullptr, 0, &Win32Desktop::Run, made.get(), 0, &made->thread_id_);
  if (made->thread_ == nullptr) {
    why = "cannot start the desktop's thread (error " + std::to_string(GetLastError()) + ")";
    CloseHandle(made->ready_);
    return nullptr;
  }
  const HANDLE both[] = {made->ready_, made->thread_};
  if (WaitForMultipleObjects(2, both, FALSE, INFINITE) != WAIT_OBJECT_0) {
    why = "the desktop's thread ended as it started";
    CloseHandle(made->thread_);
    CloseHandle(made->ready_);
    return nullptr;
  }
  return made.release();
}

void Win32Desktop::Close() {
  PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(ready_);
  delete this;
}

// The one desktop of the process; the runtime opens it once.
Win32Desktop* desktop = nullptr;

}  // namespace

extern "C" __declspec(dllexport) runtime::Display* TavrixOpenDesktop(runtime::DesktopGone, char* why,
                                                                     std::size_t size) {
  if (!SeenByAPerson()) {
    runtime::TellWhy("this process has no desktop that a person sees (a service's window station)", why, size);
    return nullptr;
  }
  std::string reason;
  desktop = Win32Desktop::Start(reason);
  if (desktop == nullptr) {
    runtime::TellWhy(reason, why, size);
    return nullptr;
  }
  return &desktop->Display();
}

extern "C" __declspec(dllexport) void TavrixCloseDesktop(runtime::Display* display) {
  if (desktop == nullptr || display != &desktop->Display()) return;
  std::exchange(desktop, nullptr)->Close();
}
