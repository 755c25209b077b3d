// The runtime attributes that displays give a meaning to, on the tree view:
// rows kept in view around the selection, the row at the top, the rows'
// height, and the window's place among the others.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Win32TestSupport.h"
#include "display/win32/ListView.h"
#include "runtime/window/Attributes.h"
#include "tavrix/treewindow/Controls.h"

namespace win32test {
namespace {

namespace attribute = runtime::attribute;
using tavrix::LIST1;

// Sets attributes on the window's own thread through host_->Run and reads their effect back from
// the windows on the screen. Each test first calls OpenLongList, which opens a flat list of 120
// rows and sets view_. Settle has to come between a Run and its checks, since it waits for the
// runtime threads and then shows what they published. Rows go by record numbers counted from 1,
// which the helpers match to tree items.
class WindowAttributes : public TreeWindowTest {
 protected:
  HWND OpenLongList() {
    std::vector<std::pair<std::string, int>> entries;
    for (int i = 1; i <= 120; ++i) entries.emplace_back("Entrada " + std::to_string(i), 1);
    view_ = &OpenOver(entries);
    return view_->ControlHandle(LIST1);
  }
  // Walks the siblings from the root, which reaches every record only because all entries are at
  // level 1. Past the last row it gives nullptr.
  static HTREEITEM Item(HWND tree, std::int32_t record) {
    HTREEITEM item = TreeView_GetRoot(tree);
    for (std::int32_t i = 1; i < record && item; ++i) item = TreeView_GetNextSibling(tree, item);
    return item;
  }
  static bool InView(HWND tree, std::int32_t record) {
    RECT row{};
    *reinterpret_cast<HTREEITEM*>(&row) = Item(tree, record);
    // The message reads the item handle from the start of the RECT that it then fills. FALSE asks
    // for the whole line, not just its text.
    if (!SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row))) return false;
    RECT shown{};
    GetClientRect(tree, &shown);
    return row.top >= shown.top && row.bottom <= shown.bottom;
  }
  static std::int32_t TopRow(HWND tree) {
    return win32display::ListView::RecordOf(tree, TreeView_GetFirstVisible(tree));
  }

  win32display::WindowView* view_ = nullptr;
};

TEST_F(WindowAttributes, TheSelectionMarginKeepsRowsAroundTheSelectedRowInView) {
  HWND tree = OpenLongList();
  // A margin of 10 on both sides of the selected row takes 21 rows; a shorter view could not show
  // rows 30 and 50 together.
  ASSERT_GT(SendMessageW(tree, TVM_GETVISIBLECOUNT, 0, 0), 25) << "the list must show more rows than the margin takes";
  host_->Run([](runtime::Window& window) { window.Select(LIST1, 80); });
  Settle();
  EXPECT_TRUE(InView(tree, 80));
  EXPECT_FALSE(InView(tree, 81)) << "without a margin the list scrolls only as far as the row";

  host_->Run([](runtime::Window& window) {
    window.SetAttribute(0, attribute::kSelectionMargin, 10);
    window.Select(LIST1, 40);
  });
  Settle();
  for (std::int32_t record : {30, 40, 50}) EXPECT_TRUE(InView(tree, record)) << record;
}

TEST_F(WindowAttributes, ATopRowScrollsTheListAndBelowOneAsksForNone) {
  HWND tree = OpenLongList();
  host_->Run([](runtime::Window& window) { window.SetAttribute(LIST1, attribute::kTopRow, 70); });
  Settle();
  EXPECT_EQ(TopRow(tree), 70);
  host_->Run([](runtime::Window& window) {
    window.SetAttribute(LIST1, attribute::kTopRow, -1);
    // Row 60 lies above the top row 70, so the smallest scroll that shows it makes it the top row.
    window.Select(LIST1, 60);
  });
  Settle();
  EXPECT_EQ(TopRow(tree), 60) << "scrolled only as far as the selected row needs";
}

TEST_F(WindowAttributes, ARowHeightInDialogUnitsSetsTheListsRows) {
  HWND tree = OpenLongList();
  const auto own_height = SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0);
  host_->Run([](runtime::Window& window) { window.SetAttribute(LIST1, attribute::kRowHeight, 20); });
  Settle();
  const int asked = view_->Units().ToPixelsY(20);
  // If the two heights were equal, the checks below would hold even with an attribute that did
  // nothing.
  ASSERT_NE(asked, own_height) << "the test needs a height the font would not give by itself";
  EXPECT_EQ(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0), asked);
  // 0 withdraws the request, so the height measured at the start must come back.
  host_->Run([](runtime::Window& window) { window.SetAttribute(LIST1, attribute::kRowHeight, 0); });
  Settle();
  EXPECT_EQ(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0), own_height);
}

TEST_F(WindowAttributes, RaisingPutsTheWindowAboveAnotherOne) {
  OpenLongList();
  HWND other =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  auto above = [&](HWND window, HWND below) {
    // GW_HWNDPREV steps to the next window up in the stacking order, so the walk climbs from
    // `below` to the top.
    for (HWND at = GetWindow(below, GW_HWNDPREV); at; at = GetWindow(at, GW_HWNDPREV)) {
      if (at == window) return true;
    }
    return false;
  };
  ASSERT_TRUE(above(other, view_->Handle()));
  host_->Run([](runtime::Window& window) {
    window.SetAttribute(0, attribute::kStacking, attribute::kStackingRaise);
    window.SetAttribute(0, attribute::kStackingFlags, attribute::kStackingRaiseFlags);
  });
  Settle();
  EXPECT_TRUE(above(view_->Handle(), other));
  DestroyWindow(other);
}

}  // namespace
}  // namespace win32test
