/*
 * Reads a window's client area off the screen into packed RGB bytes. The window is put in front
 * and repainted, messages run long enough for the picture to reach the screen, and the client
 * rectangle is copied into a 32-bit bitmap and repacked without the fourth byte.
 */
#include "display/win32/WindowPicture.h"

#include <chrono>

#include "display/win32/Win32Display.h"

namespace win32display {

std::optional<Picture> TakePicture(HWND window) {
  if (!IsWindow(window) || !IsWindowVisible(window)) return std::nullopt;
  // In front of every other window for the moment it is read, painted to the
  // last control.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // The window system shows what was painted a moment later.
  PumpMessagesUntil([] { return false; }, std::chrono::milliseconds(300));
  // Measured after the wait, because messages handled there may have moved or resized the window.
  RECT area{};
  GetClientRect(window, &area);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  Picture picture;
  picture.width = area.right;
  picture.height = area.bottom;
  if (picture.width <= 0 || picture.height <= 0) return std::nullopt;

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool read = false;
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    read = BitBlt(memory, 0, 0, picture.width, picture.height, screen, origin.x, origin.y, SRCCOPY) != FALSE;
    // GDI may batch its calls; the flush completes the copy before the bits are read directly.
    GdiFlush();
    SelectObject(memory, old);
  }
  if (read) {
    const auto* pixels = static_cast<const std::uint8_t*>(bits);  // B, G, R, unused
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    // Rows of 32-bit pixels have no padding, so one index runs over the whole picture: pixel 2 is
    // read from bytes 8 to 10 and stored, in reverse order, in bytes 6 to 8.
    for (std::size_t i = 0, n = static_cast<std::size_t>(picture.width) * picture.height; i < n; ++i) {
      picture.rgb[i * 3] = pixels[i * 4 + 2];
      picture.rgb[i * 3 + 1] = pixels[i * 4 + 1];
      picture.rgb[i * 3 + 2] = pixels[i * 4];
    }
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!read) return std::nullopt;
  return picture;
}

}  // namespace win32display
