// Where a window opens and how small it may become: apart from the windows
// already open, within the work area, and never so small that a control is
// cut.

#include <gtest/gtest.h>

#include "Win32TestSupport.h"
#include "tavrix/treewindow/Controls.h"

namespace win32test {
namespace {

// Measures real windows against two bounds, the monitor's work area and a window's own client
// area, with Inside as the shared test. The first two tests open the module's tree: one compares
// the corners of successive windows, the other shrinks the window to the limit it reports and
// measures its controls. The last test opens an overly tall description and compares the size in
// the snapshot with the size on screen.
RECT WorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

// Shared edges count as inside: a RECT's right and bottom lie one past its last pixel, so an inner
// right of 800 fits an outer right of 800.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

using WindowPlaceOfTrees = Win32DisplayTest;

TEST_F(WindowPlaceOfTrees, EachNewTreeOpensApartFromTheLastAndWithinTheWorkArea) {
  std::vector<RECT> places;
  // A window of the program's own at the system's place for new windows, as the suite's frame is.
  HWND own = CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             300, 200, nullptr, nullptr, nullptr, nullptr);
  RECT first{};
  GetWindowRect(own, &first);
  places.push_back(first);
  for (int i = 0; i < 3; ++i) {
    win32display::WindowView& view = OpenModuleTree();
    RECT place{};
    GetWindowRect(view.Handle(), &place);
    EXPECT_TRUE(Inside(place, WorkArea(view.Handle()))) << i;
    // Only an identical top left corner fails, so windows may overlap. The list starts with the
    // plain window, so even the first tree has a place to differ from.
    for (const RECT& earlier : places) {
      EXPECT_FALSE(earlier.left == place.left && earlier.top == place.top) << "window " << i << " on another";
    }
    places.push_back(place);
  }
  DestroyWindow(own);
}

// The module's own rules lay the tree out for the window's size.
TEST_F(WindowPlaceOfTrees, AtItsSmallestNoControlIsCutAndTheTreeStillShowsRows) {
  win32display::WindowView& view = OpenModuleTree();
  MINMAXINFO limits{};
  SendMessageW(view.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  RECT opened{};
  GetWindowRect(view.Handle(), &opened);
  EXPECT_LT(limits.ptMinTrackSize.y, opened.bottom - opened.top) << "the tree may become shorter";
  // The minimum track size is that of the whole window, frame included, which is what SetWindowPos
  // takes. SWP_NOMOVE makes the two zeros for the position ignored.
  SetWindowPos(view.Handle(), nullptr, 0, 0, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  RECT client{};
  GetClientRect(view.Client(), &client);
  for (const runtime::ControlSnapshot& control : view.Snapshot()->controls) {
    HWND handle = view.ControlHandle(control.number);
    if (!handle || control.kind == runtime::ControlKind::Tab) continue;
    SCOPED_TRACE(control.name);
    RECT place{};
    GetWindowRect(handle, &place);
    // A count of 2 maps the RECT as two points, its corners, from the screen to the client area.
    MapWindowPoints(nullptr, view.Client(), reinterpret_cast<POINT*>(&place), 2);
    if (control.kind == runtime::ControlKind::DropList) place.bottom = place.top + 1;  // its list drops below
    EXPECT_TRUE(Inside(place, client)) << place.right << "x" << place.bottom << " in " << client.right << "x"
                                       << client.bottom;
  }
  RECT tree{};
  GetClientRect(view.ControlHandle(tavrix::LIST1), &tree);
  // A client rectangle starts at 0, so its bottom is the height: rows of 16 pixels need at least
  // 32.
  EXPECT_GE(tree.bottom, 2 * TreeView_GetItemHeight(view.ControlHandle(tavrix::LIST1))) << "two rows at least";
}

class WindowPlace : public TreeWindowTest {};

TEST_F(WindowPlace, AWindowTallerThanTheWorkAreaOpensWithinItAndItsThreadHearsTheSize) {
  runtime::WindowDescription tall = tavrix::TreeWindowDescription();
  tall.height = 2000;
  win32display::WindowView& view = OpenOver({{"Administracion", 1}}, tall);
  RECT place{};
  GetWindowRect(view.Handle(), &place);
  EXPECT_TRUE(Inside(place, WorkArea(view.Handle())));
  RECT client{};
  GetClientRect(view.Client(), &client);
  // The snapshot holds dialog units and the client rectangle pixels, hence the conversion before
  // they are compared.
  EXPECT_EQ(view.Snapshot()->height, view.Units().ToUnitsY(client.bottom)) << "the window's own size is the one it got";
  EXPECT_LT(view.Snapshot()->height, 2000);
}

}  // namespace
}  // namespace win32test
