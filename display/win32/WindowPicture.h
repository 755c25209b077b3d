#pragma once
// A picture of a window as the person sees it: its client area (the
// controls and the status bar, without the frame that the window system
// draws). The window and each of its controls draw themselves into the
// picture (WM_PRINTCLIENT), as they would on the screen, so that what the
// screen shows does not matter: a window larger than the screen, partly
// covered or off it, or on a desktop that keeps no pixels gives the same
// picture. The borders and scroll bars that the window system draws around
// a control are drawn here. GUI thread (the window's own).

#include <windows.h>

#include <optional>

#include "display/win32/Png.h"

namespace win32display {

// nullopt when the window is gone, has no client area (minimised), or is too
// large for a picture in memory.
std::optional<Picture> TakePicture(HWND window);

}  // namespace win32display
