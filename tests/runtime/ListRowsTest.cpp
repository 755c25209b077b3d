#include "runtime/window/ListRows.h"

#include <gtest/gtest.h>

#include "TestWindow.h"

namespace runtime {
namespace {

using testing_support::Entry;
using testing_support::EntryLayout;

std::vector<bool> ShownOf(const std::vector<std::int32_t>& levels) {
  std::vector<RowSnapshot> rows(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) rows[i].level = levels[i];
  MarkTree(rows);
  std::vector<bool> shown;
  for (const RowSnapshot& row : rows) shown.push_back(row.shown);
  return shown;
}

TEST(TreeRows, FoldedEntryHidesItsDeeperFollowersUpToTheNextOfItsDepth) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> levels;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {"all expanded", {1, 2, 2, 1, 2}, {true, true, true, true, true}},
      {"first branch folded", {-1, 2, 2, 1, 2}, {true, false, false, true, true}},
      {"both folded", {-1, 2, -1, 2, 2}, {true, false, true, false, false}},
      {"depth-2 entries before any top entry", {2, 2, -1, 2}, {true, true, true, false}},
      {"folded inner branch", {1, -2, 3, 3, 2, 3}, {true, true, false, false, true, true}},
      {"inner folded under folded outer", {-1, -2, 3, 1}, {true, false, false, true}},
      {"folded leaf hides nothing", {1, -1, 1}, {true, true, true}},
      {"last entry folded", {1, 2, -1}, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShownOf(c.levels), c.shown);
  }
}

TEST(TreeRows, HasChildrenWhenTheNextRowIsDeeper) {
  std::vector<RowSnapshot> rows(4);
  rows[0].level = -1;
  rows[1].level = 2;
  rows[2].level = 1;
  rows[3].level = 1;
  MarkTree(rows);
  EXPECT_TRUE(rows[0].has_children);
  EXPECT_FALSE(rows[1].has_children);
  EXPECT_FALSE(rows[2].has_children);
  EXPECT_FALSE(rows[3].has_children);
}

TEST(ListRows, TreeFormatReadsTextColoursIconAndLevelOfEachRecord) {
  Queue<Entry> queue(&EntryLayout());
  queue.Buffer() = Entry{"Administracion   ", 0x0000FF, -1, 0xFFFFFF, 0x800000, 0, -1};
  queue.Add();
  queue.Buffer() = Entry{"Formatos", -1, -1, -1, -1, 3, 2};
  queue.Add();
  const std::vector<RowSnapshot> rows =
      BuildRows(queue, *ParseListFormat("88L(2)*ITQ'Nombre del Procedimiento'"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].record, 1);
  EXPECT_EQ(rows[0].text, "Administracion");
  EXPECT_EQ(rows[0].normal_fg, 0x0000FF);
  EXPECT_EQ(rows[0].normal_bg, -1);
  EXPECT_EQ(rows[0].selected_fg, 0xFFFFFF);
  EXPECT_EQ(rows[0].selected_bg, 0x800000);
  EXPECT_EQ(rows[0].level, -1);
  EXPECT_TRUE(rows[0].has_children);
  EXPECT_EQ(rows[1].icon, 3);
  EXPECT_EQ(rows[1].level, 2);
  EXPECT_FALSE(rows[1].shown);
  ASSERT_EQ(rows[1].fields.size(), 7u);
  EXPECT_EQ(rows[1].fields[0].first, "TEXT");
  EXPECT_EQ(std::get<std::string>(rows[1].fields[0].second).substr(0, 9), "Formatos ");
  EXPECT_EQ(rows[1].fields[6].first, "LEVEL");
  EXPECT_EQ(std::get<std::int64_t>(rows[1].fields[6].second), 2);
}

TEST(ListRows, FlatFormatCutsTextToItsPictureAndIgnoresLevels) {
  Queue<Entry> queue(&EntryLayout());
  queue.Buffer() = Entry{"Creacion de Formatos Patron", 0xFF, 0, 0, 0, 7, -1};
  queue.Add();
  queue.Buffer().level = 2;
  queue.Add();
  const std::vector<RowSnapshot> rows = BuildRows(queue, *ParseListFormat("400L(2)|M@s8@"));
  ASSERT_EQ(rows.size(), 2u);
  for (const RowSnapshot& row : rows) {
    EXPECT_EQ(row.text, "Creacion");
    EXPECT_EQ(row.level, 1);
    EXPECT_TRUE(row.shown);
    EXPECT_EQ(row.normal_fg, kNoColour);
    EXPECT_EQ(row.icon, 0);
  }
}

TEST(ListRows, QueueWithoutLayoutGivesNumberedRowsWithoutText) {
  Queue<Entry> queue;
  queue.Add();
  const std::vector<RowSnapshot> rows = BuildRows(queue, *ParseListFormat("88L*IT"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].record, 1);
  EXPECT_EQ(rows[0].text, "");
  EXPECT_TRUE(rows[0].fields.empty());
}

}  // namespace
}  // namespace runtime
