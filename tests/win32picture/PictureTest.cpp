// A picture of the module's tree window as the screen shows it under Wine on
// an X display (tests/support/wine-x-run): its size is what the system makes
// of the window's dialog units (MapDialogRect on a dialog in the window's
// face), and its background is the window's colour.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "display/win32/WindowPicture.h"
#include "tavrix/treewindow/Controls.h"
#include "tavrix/treewindow/TreeWindowDescription.h"
#include "win32/Win32TestSupport.h"

namespace win32test {
namespace {

INT_PTR CALLBACK NoDialogProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// What the system makes of `width` by `height` dialog units in a dialog of
// the face `face` at `points`.
SIZE SystemDialogUnits(const wchar_t* face, int points, int width, int height) {
  // A dialog template in memory: the header, no menu, no class, no title,
  // the font, and no controls.
  std::vector<WORD> words;
  auto put = [&words](const void* data, std::size_t bytes) {
    const auto* at = static_cast<const WORD*>(data);
    words.insert(words.end(), at, at + bytes / sizeof(WORD));
  };
  DLGTEMPLATE header{};
  header.style = WS_POPUP | DS_SETFONT;
  header.cx = 10;
  header.cy = 10;
  put(&header, sizeof header);
  words.push_back(0);  // menu
  words.push_back(0);  // class
  words.push_back(0);  // title
  words.push_back(static_cast<WORD>(points));
  for (const wchar_t* c = face; *c; ++c) words.push_back(static_cast<WORD>(*c));
  words.push_back(0);
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                           nullptr, &NoDialogProcedure, 0);
  RECT units{0, 0, width, height};
  MapDialogRect(dialog, &units);
  DestroyWindow(dialog);
  return SIZE{units.right, units.bottom};
}

using Picture = Win32DisplayTest;

TEST_F(Picture, TheTreeWindowIsDrawnAtTheSystemsDialogUnitsInItsColour) {
  win32display::WindowView& view = OpenModuleTree();
  SendMessageW(view.ControlHandle(tavrix::BUTTON7), BM_CLICK, 0, 0);  // Expandir Todo, as in the README's picture
  Settle();
  HWND tree = view.ControlHandle(tavrix::LIST1);
  HTREEITEM third = TreeView_GetNextVisible(tree, TreeView_GetNextVisible(tree, TreeView_GetRoot(tree)));
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(third));
  Settle();
  const std::optional<win32display::Picture> picture = win32display::TakePicture(view.Handle());
  ASSERT_TRUE(picture.has_value()) << "the screen gave no pixels: is there an X display?";
  if (const char* out = std::getenv("TAVRIX_PICTURE")) {
    std::ofstream(out, std::ios::binary) << win32display::EncodePng(*picture);
  }

  const runtime::WindowDescription& description = tavrix::TreeWindowDescription();
  const SIZE client =
      SystemDialogUnits(L"MS Sans Serif", description.font.points, description.width, description.height);
  RECT bar{};
  GetWindowRect(view.StatusBar(), &bar);
  EXPECT_EQ(picture->width, client.cx);
  EXPECT_EQ(picture->height, client.cy + (bar.bottom - bar.top)) << "the client area and the status bar below it";

  // Left of the sheet and above it: the window's own colour, 00BBGGRR
  // 0x00E3DEC8 in the description, red 200, green 222, blue 227.
  const win32display::DialogUnits& units = view.Units();
  EXPECT_EQ(picture->At(units.ToPixelsX(2), units.ToPixelsY(2)), 0xC8DEE3u);
  // Inside the tree, right of its rows and below them: the list's white.
  EXPECT_EQ(picture->At(units.ToPixelsX(210), units.ToPixelsY(360)), 0xFFFFFFu);
}

}  // namespace
}  // namespace win32test
