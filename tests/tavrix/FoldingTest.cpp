// Folding of the whole tree: only the signs of the levels change, the first
// entry becomes the current one and SelectedRow 1.

#include <gtest/gtest.h>

#include "TreeFixture.h"

namespace tavrix::test {
namespace {

using Levels = std::vector<std::int32_t>;

// The expanded result is not stored, because Expanded works it out from before. Only the collapsed
// signs need a hand-written answer.
struct FoldCase {
  Levels before;
  Levels collapsed;
};

// An entry turns negative when the depth of the entry after it is greater than its own, whatever
// signs stood there before. In {1, -2, 2, 1} the first 1 is followed by depth 2 and becomes -1,
// the -2 is followed by an equal depth and becomes 2, and the last has no successor, so it stays
// 1.
const FoldCase kFoldCases[] = {
    {{}, {}},
    {{1}, {1}},
    {{-1}, {1}},  // negative without children becomes positive
    {{2}, {2}},
    {{1, 1}, {1, 1}},  // a top entry followed by a top entry is childless
    {{1, 2, 2, 1, 2}, {-1, 2, 2, -1, 2}},
    {{-1, 2, -1}, {-1, 2, 1}},  // the last entry never collapses
    {{1, -2, 2, 1}, {-1, 2, 2, 1}},
    {{2, 2, 1, 2}, {2, 2, -1, 2}},   // depth 2 with no top entry before it
    {{1, 2, 3, 2}, {-1, -2, 3, 2}},  // only the next entry is looked at
};

// The sign carries the folded state and the magnitude the depth, so dropping the sign gives the
// unfolded tree: {-1, 2, -1} becomes {1, 2, 1}.
Levels Expanded(const Levels& levels) {
  Levels expanded;
  for (std::int32_t level : levels) expanded.push_back(std::abs(level));
  return expanded;
}

std::string Describe(const Levels& levels) {
  std::string text = "{";
  for (std::int32_t level : levels) text += std::to_string(level) + ",";
  return text + "}";
}

TEST(CollapseAll, SignsFollowOnlyTheDepthOfTheNextEntry) {
  for (const FoldCase& c : kFoldCases) {
    SCOPED_TRACE(Describe(c.before));
    TreeUnit unit;
    unit.Fill(c.before);
    unit.manager.CollapseAll();
    EXPECT_EQ(unit.Levels(), c.collapsed);
    // The second call meets levels that are already negative, so it gives the same answer only if
    // depths are compared without their signs.
    unit.manager.CollapseAll();
    EXPECT_EQ(unit.Levels(), c.collapsed) << "twice is once";
    unit.manager.ExpandAll();
    EXPECT_EQ(unit.Levels(), Expanded(c.before));
    unit.manager.ExpandAll();
    EXPECT_EQ(unit.Levels(), Expanded(c.before)) << "twice is once";
    unit.manager.CollapseAll();
    EXPECT_EQ(unit.Levels(), c.collapsed) << "after ExpandAll";
  }
}

TEST(CollapseAll, FirstEntryBecomesCurrentAndOnlyLevelsChange) {
  using Fold = void (TreeWindow::*)();
  for (const auto& [name, fold] : {std::pair<const char*, Fold>{"CollapseAll", &TreeWindow::CollapseAll},
                                   std::pair<const char*, Fold>{"ExpandAll", &TreeWindow::ExpandAll}}) {
    SCOPED_TRACE(name);
    TreeUnit unit;
    // The signs are mixed so that both operations have work to do: collapsing turns the third
    // level to -1, and expanding turns the first to 1.
    unit.Fill({-1, 2, 1, 2});
    std::vector<QPRCRecord> before(4);
    for (std::size_t i = 0; i < 4; ++i) std::memcpy(&before[i], unit.state.QPRCQ.RecordBytes(i + 1), 443);
    // Both the queue position and SelectedRow start at 3, so a 1 found afterwards must come from
    // the fold itself.
    unit.state.QPRCQ.Get(3);
    unit.state.SelectedRow = 3;

    (unit.manager.*fold)();

    EXPECT_EQ(unit.state.SelectedRow, 1);
    EXPECT_EQ(unit.state.QPRCQ.Pointer(), 1u);
    EXPECT_EQ(unit.state.QPRC.TEXTO, "1");
    for (std::size_t i = 0; i < 4; ++i) {
      QPRCRecord after;
      std::memcpy(&after, unit.state.QPRCQ.RecordBytes(i + 1), 443);
      // The old level is put back into the copy, so the comparison covers the remaining bytes of
      // the record and lets only LEVEL differ.
      after.LEVEL = before[i].LEVEL;
      EXPECT_EQ(std::memcmp(&after, &before[i], 443), 0) << "record " << i + 1;
    }
  }
}

TEST(CollapseAll, EmptyQueueKeepsTheBufferAndSetsSelectedRow) {
  TreeUnit unit;
  unit.state.QPRC.TEXTO = "kept";
  // A fold that treated the buffer as an entry would turn -7 into 7.
  unit.state.QPRC.LEVEL = -7;
  unit.state.SelectedRow = 5;
  unit.manager.CollapseAll();
  EXPECT_EQ(unit.state.SelectedRow, 1);
  EXPECT_EQ(unit.state.QPRC.TEXTO, "kept");
  unit.state.SelectedRow = 5;
  unit.manager.ExpandAll();
  EXPECT_EQ(unit.state.SelectedRow, 1);
  EXPECT_EQ(unit.state.QPRC.TEXTO, "kept");
  EXPECT_EQ(unit.state.QPRC.LEVEL, -7);
  EXPECT_EQ(unit.state.QPRCQ.Records(), 0u);
}

TEST(ExpandEntries, MakesEverySignPositiveAndLeavesTheCurrentEntryAlone) {
  TreeUnit unit;
  unit.Fill({-1, 2, -1, 2});
  // ExpandAll would move SelectedRow to 1; ExpandEntries changes the signs and nothing else here.
  unit.state.SelectedRow = 3;
  unit.manager.ExpandEntries();
  EXPECT_EQ(unit.Levels(), (Levels{1, 2, 1, 2}));
  EXPECT_EQ(unit.state.SelectedRow, 3);
}

using Folding = TreeFixture;

TEST_F(Folding, ButtonsExpandAndCollapseOneTreeOnlyAndRedrawIt) {
  const TreeRun first = Open();
  const TreeRun second = Open();
  const Levels collapsed = {-1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, -1, 2, 2, 2};
  // The levels come from the rows on display, so a fold that changed the queue without redrawing
  // would fail.
  const auto levels = [&](const TreeRun& run) {
    Levels shown;
    for (const auto& row : Rows(run)) shown.push_back(row.level);
    return shown;
  };
  ASSERT_EQ(levels(first), collapsed);
  ASSERT_EQ(levels(second), collapsed);

  Press(first, BUTTON7);
  EXPECT_EQ(levels(first), Expanded(collapsed));
  EXPECT_EQ(ShownCaptions(first).size(), 17u);
  EXPECT_EQ(levels(second), collapsed);

  // The two trees now get opposite commands, so a queue shared between them would show up in one
  // of the results.
  Press(second, BUTTON7);
  Press(first, BUTTON8);
  EXPECT_EQ(levels(first), collapsed);
  EXPECT_EQ(levels(second), Expanded(collapsed));
  Close(first);
  Close(second);
}

}  // namespace
}  // namespace tavrix::test
