#pragma once
// Where the display's code lives: the program that links it, or the desktop
// display library (tavdesk.dll) that the runtime loads for a program that
// installed no display. Its window classes are registered with that module,
// its images are that module's resources, and its manifest names the common
// controls of version 6 the display is drawn with.

#include <windows.h>

namespace win32display {

// The module that holds this code.
HMODULE DisplayModule();

// While it lives, the calling thread makes its windows with the common
// controls that the display's manifest names. A program's own manifest does
// that for every thread of the program, so this does nothing there; a DLL's
// manifest counts only where it is activated, on each thread that makes
// windows (the GUI thread, a message box's thread). On one thread, nested
// in any order with other activations of that thread.
class ActivatedControls {
 public:
  ActivatedControls();
  ~ActivatedControls();
  ActivatedControls(const ActivatedControls&) = delete;
  ActivatedControls& operator=(const ActivatedControls&) = delete;

 private:
  ULONG_PTR cookie_ = 0;
  bool active_ = false;
};

}  // namespace win32display
