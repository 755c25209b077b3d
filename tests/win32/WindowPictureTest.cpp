// The picture of a window is what the window draws, whatever the screen
// shows: here under Wine's null graphics driver, which keeps no pixels, with
// the window nearly all off the screen.

#include <gtest/gtest.h>

#include <vector>

#include "Win32TestSupport.h"
#include "display/win32/WindowPicture.h"
#include "tavrix/treewindow/Controls.h"

namespace win32test {
namespace {

using WindowPicture = Win32DisplayTest;

TEST_F(WindowPicture, AWindowOffTheScreenIsDrawnWhole) {
  win32display::WindowView& view = OpenModuleTree();
  SendMessageW(view.ControlHandle(tavrix::BUTTON7), BM_CLICK, 0, 0);  // Expandir Todo: rows of text
  Settle();
  const int screen_width = GetSystemMetrics(SM_CXSCREEN), screen_height = GetSystemMetrics(SM_CYSCREEN);
  SetWindowPos(view.Handle(), nullptr, screen_width - 60, screen_height - 80, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  RECT client{};
  GetClientRect(view.Handle(), &client);

  const std::optional<win32display::Picture> picture = win32display::TakePicture(view.Handle());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, client.right);
  EXPECT_EQ(picture->height, client.bottom);
  const win32display::DialogUnits& units = view.Units();
  EXPECT_EQ(picture->At(units.ToPixelsX(2), units.ToPixelsY(2)), 0xC8DEE3u) << "the window's own colour";
  // Inside the tree, at its right and near the bottom of the window: the list's white.
  RECT tree{};
  GetWindowRect(view.ControlHandle(tavrix::LIST1), &tree);
  MapWindowPoints(nullptr, view.Handle(), reinterpret_cast<POINT*>(&tree), 2);
  EXPECT_EQ(picture->At(tree.right - 30, tree.bottom - 10), 0xFFFFFFu);
  // The rows' text, in the tree's top left.
  int dark = 0;
  for (int y = tree.top + 2; y < tree.top + 100; ++y) {
    for (int x = tree.left + 2; x < tree.left + 120; ++x) dark += (picture->At(x, y) & 0x808080) == 0;
  }
  EXPECT_GT(dark, 50) << "the tree's rows are drawn";
}

// Where control `number` stands in the client area of `view`.
RECT ClientPlace(win32display::WindowView& view, int number) {
  RECT rect{};
  GetWindowRect(view.ControlHandle(number), &rect);
  MapWindowPoints(nullptr, view.Handle(), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The check box stands on the sheet's page, whatever colour the system's
// theme gives the page, and in line with the drop-down beside it.
TEST_F(WindowPicture, TheCheckBoxStandsOnThePageInLineWithTheDropDown) {
  win32display::WindowView& view = OpenModuleTree();
  const auto place = [&](int number) { return ClientPlace(view, number); };
  const RECT check = place(tavrix::LOC_EXACT), drop = place(tavrix::LIST2), sheet = place(tavrix::SHEET1);
  EXPECT_EQ(check.top + check.bottom, drop.top + drop.bottom) << "the same middle";
  const std::optional<win32display::Picture> picture = win32display::TakePicture(view.Handle());
  ASSERT_TRUE(picture.has_value());
  // The page beside the check box, right of it, and the check box's own
  // ground right of its box.
  const std::uint32_t page = picture->At((check.right + sheet.right) / 2, (check.top + check.bottom) / 2);
  EXPECT_EQ(picture->At(check.right - 2, check.top + 1), page);
  EXPECT_EQ(picture->At(check.right - 2, check.bottom - 2), page);
}

// The pixels of `area` (in the window's client) in the picture.
std::vector<std::uint32_t> Pixels(const win32display::Picture& picture, const RECT& area) {
  std::vector<std::uint32_t> pixels;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) pixels.push_back(picture.At(x, y));
  }
  return pixels;
}

// A control that takes the focus shows it, also where the system's own
// drawing shows none: the check box without a caption, the tree with no row
// selected. Tab brings the focus, as the person's keyboard does.
TEST_F(WindowPicture, TheCheckBoxWithoutACaptionAndTheTreeWithNothingSelectedShowTheFocus) {
  win32display::WindowView& view = OpenModuleTree();
  const auto place = [&](int number) { return ClientPlace(view, number); };
  const RECT check = place(tavrix::LOC_EXACT);
  RECT tree = place(tavrix::LIST1);
  tree.bottom = tree.top + 30;  // its first row
  ASSERT_EQ(TreeView_GetSelection(view.ControlHandle(tavrix::LIST1)), nullptr);
  const auto tab_from = [&](int number) {
    SetFocus(view.ControlHandle(number));
    SendMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    Settle();
  };
  tab_from(tavrix::LOC_FIND);  // the focus away from both
  const std::optional<win32display::Picture> without = win32display::TakePicture(view.Handle());
  tab_from(tavrix::SHEET1);
  ASSERT_EQ(GetFocus(), view.ControlHandle(tavrix::LOC_EXACT));
  const std::optional<win32display::Picture> on_check = win32display::TakePicture(view.Handle());
  tab_from(tavrix::BUTTON1);
  ASSERT_EQ(GetFocus(), view.ControlHandle(tavrix::LIST1));
  EXPECT_EQ(TreeView_GetSelection(view.ControlHandle(tavrix::LIST1)), nullptr) << "the focus selects nothing";
  const std::optional<win32display::Picture> on_tree = win32display::TakePicture(view.Handle());
  ASSERT_TRUE(without && on_check && on_tree);
  EXPECT_NE(Pixels(*on_check, check), Pixels(*without, check)) << "the check box shows the focus";
  EXPECT_EQ(Pixels(*on_check, tree), Pixels(*without, tree));
  EXPECT_NE(Pixels(*on_tree, tree), Pixels(*without, tree)) << "the tree shows the focus";
  EXPECT_EQ(Pixels(*on_tree, check), Pixels(*without, check));
}

}  // namespace
}  // namespace win32test
