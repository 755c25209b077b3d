// The runtime attributes that displays give a meaning to: rows kept in view
// around the selection, the row at the top of a list, and the window's place
// among the others.

#include <gtest/gtest.h>

#include "QtTestSupport.h"
#include "display/qt/TreeList.h"
#include "runtime/window/Attributes.h"

namespace qttest {
namespace {

namespace attribute = runtime::attribute;
using qtdisplay::TreeList;

// Opens the tree window over a list long enough to scroll, changes attributes on the window's
// thread and then reads the result from the widget's own geometry.
class WindowAttributes : public KnownFaceTest {
 protected:
  TreeList& OpenLongList() {
    // All entries have level 1, so no row is hidden in a folded branch. They go in before Open(),
    // after which the variables belong to the window's thread.
    for (int i = 1; i <= 120; ++i) vars_.Add("Entrada " + std::to_string(i), 1);
    qtdisplay::WindowView& view = Open();
    view_ = &view;
    return *Find<TreeList>(view, LIST1);
  }
  // The whole row must lie inside the viewport; one cut off at an edge counts as out of view.
  static bool InView(TreeList& list, std::int32_t record) {
    return list.viewport()->rect().contains(list.visualItemRect(list.ItemOf(record)));
  }
  static std::int32_t TopRow(TreeList& list) { return TreeList::RecordOf(list.itemAt(QPoint(1, 1))); }

  // Null until OpenLongList() has run; kept for comparing with the active window.
  qtdisplay::WindowView* view_ = nullptr;
};

TEST_F(WindowAttributes, TheSelectionMarginKeepsRowsAroundTheSelectedRowInView) {
  TreeList& list = OpenLongList();
  // Whole rows only, since the integer division drops a partly shown one. A margin of 10 on both
  // sides takes 10 + 1 + 10 = 21 rows, which the check for more than 25 leaves room for.
  const int shown_rows = list.viewport()->height() / list.visualItemRect(list.ItemOf(1)).height();
  ASSERT_GT(shown_rows, 25) << "the list must show more rows than the margin takes";
  host_->Run([](runtime::Window& window) { window.Select(LIST1, 80); });
  Settle();
  EXPECT_TRUE(InView(list, 80));
  // Record 80 is reached from the top of the list, so the smallest scroll leaves it as the last
  // whole row and 81 outside.
  EXPECT_FALSE(InView(list, 81)) << "without a margin the list scrolls only as far as the row";

  host_->Run([](runtime::Window& window) {
    window.SetAttribute(0, attribute::kSelectionMargin, 10);
    window.Select(LIST1, 40);
  });
  Settle();
  // With record 40 selected and a margin of 10, records 30 and 50 are the outermost rows that must
  // show.
  for (std::int32_t record : {30, 40, 50}) EXPECT_TRUE(InView(list, record)) << record;
}

TEST_F(WindowAttributes, ATopRowScrollsTheListAndBelowOneAsksForNone) {
  TreeList& list = OpenLongList();
  host_->Run([](runtime::Window& window) { window.SetAttribute(LIST1, attribute::kTopRow, 70); });
  Settle();
  EXPECT_EQ(TopRow(list), 70);
  // Record 60 lies above the current top row, 70, so the smallest scroll that shows it makes it
  // the top row. A top row still held at 70 would fail here.
  host_->Run([](runtime::Window& window) {
    window.SetAttribute(LIST1, attribute::kTopRow, -1);
    window.Select(LIST1, 60);
  });
  Settle();
  EXPECT_EQ(TopRow(list), 60) << "scrolled only as far as the selected row needs";
  EXPECT_TRUE(InView(list, 60));
}

TEST_F(WindowAttributes, ARowHeightInDialogUnitsSetsTheListsRows) {
  TreeList& list = OpenLongList();
  const int own_height = list.visualItemRect(list.ItemOf(1)).height();
  host_->Run([](runtime::Window& window) { window.SetAttribute(LIST1, attribute::kRowHeight, 20); });
  Settle();
  const int asked = KnownPixelsY(20);  // 20 * 13 / 8 = 32.5, 33 px
  ASSERT_NE(asked, own_height) << "the test needs a height the font would not give by itself";
  EXPECT_EQ(list.visualItemRect(list.ItemOf(1)).height(), asked);
  // A height of 0 gives the rows back the height they had from the font.
  host_->Run([](runtime::Window& window) { window.SetAttribute(LIST1, attribute::kRowHeight, 0); });
  Settle();
  EXPECT_EQ(list.visualItemRect(list.ItemOf(1)).height(), own_height);
}

TEST_F(WindowAttributes, ActivateBringsTheWindowToTheFront) {
  OpenLongList();
  // A second top-level window takes the activation first; without it the tree window could already
  // be active and the test would prove nothing.
  QWidget other;
  other.resize(100, 100);
  other.show();
  ASSERT_TRUE(Activate(&other));
  host_->Run([](runtime::Window& window) { window.SetAttribute(0, attribute::kActivate, 1); });
  Settle();
  // Activation comes back from the window system as an event of its own, so it is waited for
  // instead of being read right after Settle().
  EXPECT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == view_; }));

  // Asked again with the value it already holds, the window comes forward again.
  ASSERT_TRUE(Activate(&other));
  host_->Run([](runtime::Window& window) { window.SetAttribute(0, attribute::kActivate, 1); });
  Settle();
  EXPECT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == view_; }));
}

}  // namespace
}  // namespace qttest
