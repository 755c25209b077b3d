#pragma once
// The suite on Windows with the native display, as GuiMode.h on Linux.
//
// RunWin32Gui: the frame window on thread 1 with every window of the module
// and the sibling libraries as a native window (Desktop.h), until the frame
// is closed; a module that cannot be loaded is said in a message box.
//
// RunWin32Screenshot: the console's commands from standard input, as
// --console runs them (the states go to `out`), with the native display
// beside the console's; before the suite ends, the tree window the person
// would see is saved as a PNG picture in settings.screenshot. The window
// draws the picture itself (display/win32/WindowPicture.h), so what the
// screen shows of it does not matter, nor whether there is a screen; where
// no picture can be had (the window minimised, too large for memory), the
// suite exits with kExitNoPicture.
//
// Both on the main thread, once. They return the program's exit code.

#include <ostream>

#include "apps/suite/Settings.h"

namespace suite {

int RunWin32Gui(const Settings& settings);
int RunWin32Screenshot(const Settings& settings, std::ostream& out, std::ostream& err);

}  // namespace suite
