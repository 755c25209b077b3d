// What the screen shows of a window after the person resized it, read back
// from the X display under Wine: what a window paints on the screen itself,
// not the picture it draws of itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "win32/Win32TestSupport.h"

namespace win32test {
namespace {

// The screen's pixels in `area` (screen coordinates), 0xRRGGBB, row by row.
std::vector<std::uint32_t> ScreenPixels(const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  std::vector<std::uint32_t> pixels;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* words = static_cast<const std::uint32_t*>(bits);
    pixels.assign(words, words + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

using Screen = Win32DisplayTest;

TEST_F(Screen, AWindowMadeWiderKeepsNoOldSizeGripInItsStatusBar) {
  win32display::WindowView& view = OpenModuleTree();
  SetWindowPos(view.Handle(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
  Settle();
  RECT frame{};
  GetWindowRect(view.Handle(), &frame);
  // Wider a step at a time, as a person drags the corner.
  for (int step = 1; step <= 4; ++step) {
    SetWindowPos(view.Handle(), nullptr, 0, 0, frame.right - frame.left + 40 * step, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    Settle();
    win32display::PumpMessagesUntil([] { return false; }, std::chrono::milliseconds(50));
  }
  win32display::PumpMessagesUntil([] { return false; }, std::chrono::milliseconds(300));
  RECT bar{};
  GetWindowRect(view.StatusBar(), &bar);
  // The bar's face, a band in its middle, but for its corner where the grip is.
  const int grip = GetSystemMetrics(SM_CXVSCROLL) + 4;
  const RECT band{bar.left + 4, bar.top + 4, bar.right - grip, bar.bottom - 3};
  const std::vector<std::uint32_t> pixels = ScreenPixels(band);
  ASSERT_FALSE(pixels.empty()) << "the screen gave no pixels: is there an X display?";
  std::size_t others = 0;
  for (std::uint32_t pixel : pixels) others += pixel != pixels.front();
  EXPECT_EQ(others, 0u) << "pixels unlike the bar's face, where an old grip stayed";
}

}  // namespace
}  // namespace win32test
