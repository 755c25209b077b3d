#pragma once
// A picture of a window as the person sees it on the screen: its client area
// (the controls and the status bar, without the frame that the window
// system draws), painted first and then read back from the screen. It needs
// a screen that keeps pixels: under Wine, its X11 driver on an X display, not
// the null driver. GUI thread (the window's own), with its messages flowing.

#include <windows.h>

#include <optional>

#include "display/win32/Png.h"

namespace win32display {

// Brings the window to the front, lets it paint and reads its client area
// back; nullopt when the screen gave no pixels.
std::optional<Picture> TakePicture(HWND window);

}  // namespace win32display
