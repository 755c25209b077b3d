#pragma once
// What the desktop display library exports for the runtime, which loads it
// from its own folder (libtavdesk.so, tavdesk.dll) when the host of the
// process installed no display (SetDisplay, Display.h). C linkage, so that
// the runtime finds the entries by their names.
//
//   TavrixOpenDesktop(gone, why, size)
//       The desktop's display, its windows shown on a GUI thread of the
//       library's own, or in the host's own GUI application where the host
//       runs one. nullptr when no desktop can be had, with the reason in
//       `why` as one line of UTF-8 (zero-terminated, cut to `size`). `gone`
//       is called, once, should the desktop end by itself (the host's GUI
//       application ended): from then on the runtime calls the display no
//       more. Called once per process.
//   TavrixCloseDesktop(display)
//       Ends what open made: its windows and its GUI thread. The display is
//       gone when this returns. Never on the GUI thread, never from inside a
//       call of the display.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "runtime/display/Display.h"

namespace runtime {

using DesktopGone = void (*)();
using OpenDesktopEntry = Display* (*)(DesktopGone gone, char* why, std::size_t size);
using CloseDesktopEntry = void (*)(Display* display);

inline constexpr char kOpenDesktopEntry[] = "TavrixOpenDesktop";
inline constexpr char kCloseDesktopEntry[] = "TavrixCloseDesktop";

// For the library: puts `why` into the runtime's buffer, cut to fit.
inline void TellWhy(std::string_view why, char* to, std::size_t size) {
  if (size == 0) return;
  const std::size_t length = std::min(why.size(), size - 1);
  std::memcpy(to, why.data(), length);
  to[length] = '\0';
}

#if defined(_WIN32)
inline constexpr char kDesktopLibrary[] = "tavdesk.dll";
#else
inline constexpr char kDesktopLibrary[] = "libtavdesk.so";
#endif

}  // namespace runtime
