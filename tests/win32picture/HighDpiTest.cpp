// The windows on a screen of more dots per inch, where their text is
// larger: the buttons' pictures and the suite's frame grow with it. Run at
// 144 dots per inch in a Wine prefix of its own (tests/CMakeTests.cmake);
// at 96 the expectations are the pictures' own sizes.

#include <gtest/gtest.h>

#include "apps/suite/win/FrameWindow.h"
#include "tavrix/treewindow/Controls.h"
#include "win32/Win32TestSupport.h"

namespace win32test {
namespace {

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return SIZE{0, 0};
  BITMAP bits{};
  GetObjectW(info.hbmColor, sizeof bits, &bits);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return SIZE{bits.bmWidth, bits.bmHeight};
}

using HighDpi = Win32DisplayTest;

TEST_F(HighDpi, TheButtonsPicturesGrowWithTheText) {
  const int dpi = ScreenDpi();
  win32display::WindowView& view = OpenModuleTree();
  // The pictures' files: 20 by 20 pixels (expandir.ico), 20 by 17 (subir1.ico).
  const struct { int button, width, height; } cases[] = {{tavrix::BUTTON7, 20, 20}, {tavrix::BUTTON4, 20, 17}};
  for (const auto& button : cases) {
    SCOPED_TRACE(button.button);
    const SIZE shown =
        IconSize(reinterpret_cast<HICON>(SendMessageW(view.ControlHandle(button.button), BM_GETIMAGE, IMAGE_ICON, 0)));
    EXPECT_EQ(shown.cx, MulDiv(button.width, dpi, 96)) << "at " << dpi << " dots per inch";
    EXPECT_EQ(shown.cy, MulDiv(button.height, dpi, 96));
  }
}

TEST_F(HighDpi, TheSuitesFrameGrowsWithItsFont) {
  suitewin::FrameWindow frame(module_host_, nullptr);
  // The frame's width in dialog units of its font (a quarter of the letters'
  // average width), whatever the dots per inch.
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, reinterpret_cast<HFONT>(SendMessageW(frame.Notices(), WM_GETFONT, 0, 0)));
  SIZE letters{};
  GetTextExtentPoint32W(screen, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  const int unit = (letters.cx / 26 + 1) / 2;
  RECT client{};
  GetClientRect(frame.Handle(), &client);
  EXPECT_NEAR(client.right * 4.0 / unit, 330, 2)
      << "at " << ScreenDpi() << " dots per inch, " << client.right << " pixels";
}

}  // namespace
}  // namespace win32test
