/*
 * Checks how the records of a queue become the rows a list shows. MarkTree works out from the
 * levels which rows are visible and which have children, BuildRows reads a whole queue through a
 * parsed format, and ListRows hands out the same rows again until a record changes. Rows must
 * stand on their own: they are read after the queue and its layout are gone, after later changes,
 * and on a second thread while the owner goes on writing.
 */
#include "runtime/window/ListRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "TestWindow.h"
#include "runtime/text/Text.h"

namespace runtime {
namespace {

using testing_support::Entry;
using testing_support::EntryLayout;

// Runs MarkTree on rows that have nothing set but a level and returns their shown flags. The
// absolute value of a level is the depth of the entry and a minus sign means it is folded, so -2
// is a folded entry at depth 2.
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
  // In -1, 2, -1, 2, 2 the first entry hides the 2 after it. The second -1 has the same depth, so
  // it is visible again and hides the last two. In -1, -2, 3, 1 the outer fold already covers the
  // inner one, and the next visible row is the 1.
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
  // Depths are compared without their sign: -1 followed by 2 has a child even though it is folded.
  // The last row has nothing after it and so has no children.
  EXPECT_TRUE(rows[0].has_children);
  EXPECT_FALSE(rows[1].has_children);
  EXPECT_FALSE(rows[2].has_children);
  EXPECT_FALSE(rows[3].has_children);
}

TEST(ListRows, TreeFormatReadsTextColoursIconAndLevelOfEachRecord) {
  Queue<Entry> queue(&EntryLayout());
  // The values stand in the order the format reads them: text, four colours, icon, level. The
  // blanks after the text must not reach the row's text.
  queue.Buffer() = Entry{"Administracion   ", 0x0000FF, -1, 0xFFFFFF, 0x800000, 0, -1};
  queue.Add();
  queue.Buffer() = Entry{"Formatos", -1, -1, -1, -1, 3, 2};
  queue.Add();
  const std::vector<RowSnapshot> rows = BuildRows(queue, *ParseListFormat("88L(2)*ITQ'Nombre del Procedimiento'"));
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
  // Hidden because its level 2 lies below the folded -1 of the record before it.
  EXPECT_FALSE(rows[1].shown);
  ASSERT_EQ(rows[1].fields.Size(), 7u);
  EXPECT_EQ(rows[1].fields.Name(0), "TEXT");
  // Unlike the row's text, the field keeps the blanks that pad the record; the ninth character
  // shows it.
  EXPECT_EQ(std::get<std::string>(rows[1].fields.Value(0)).substr(0, 9), "Formatos ");
  EXPECT_EQ(rows[1].fields.Name(6), "LEVEL");
  EXPECT_EQ(std::get<std::int64_t>(rows[1].fields.Value(6)), 2);
}

TEST(ListRows, FlatFormatCutsTextToItsPictureAndIgnoresLevels) {
  Queue<Entry> queue(&EntryLayout());
  queue.Buffer() = Entry{"Creacion de Formatos Patron", 0xFF, 0, 0, 0, 7, -1};
  queue.Add();
  // The buffer still holds the first record, so the second differs only in its level. In a tree
  // the -1 would hide it, but this format has no T, so both rows get level 1 and are shown.
  queue.Buffer().level = 2;
  queue.Add();
  const std::vector<RowSnapshot> rows = BuildRows(queue, *ParseListFormat("400L(2)|M@s8@"));
  ASSERT_EQ(rows.size(), 2u);
  for (const RowSnapshot& row : rows) {
    // The picture s8 keeps the first 8 characters of the text.
    EXPECT_EQ(row.text, "Creacion");
    EXPECT_EQ(row.level, 1);
    EXPECT_TRUE(row.shown);
    // The record does hold a colour and an icon, but the format does not ask for them, so the row
    // has neither.
    EXPECT_EQ(row.normal_fg, kNoColour);
    EXPECT_EQ(row.icon, 0);
  }
}

TEST(ListRows, QueueWithoutLayoutGivesNumberedRowsWithoutText) {
  // With no layout there is nothing to tell the fields of a record by. The row still gets its
  // number, but no text and no fields.
  Queue<Entry> queue;
  queue.Add();
  const std::vector<RowSnapshot> rows = BuildRows(queue, *ParseListFormat("88L*IT"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].record, 1);
  EXPECT_EQ(rows[0].text, "");
  EXPECT_TRUE(rows[0].fields.Empty());
}

TEST(RowFields, ReadInLayoutOrderAndFoundByExactName) {
  Queue<Entry> queue(&EntryLayout());
  queue.Buffer() = Entry{"Formatos", 1, 2, 3, 4, 5, 6};
  queue.Add();
  const std::vector<RowSnapshot> rows = BuildRows(queue, *ParseListFormat("88L(2)*ITQ'Nombre'"));
  std::vector<std::string> names;
  for (const auto& [name, value] : rows[0].fields) names.emplace_back(name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"TEXT", "NORMALFG", "NORMALBG", "SELECTEDFG", "SELECTEDBG", "ICON", "LEVEL"}));
  EXPECT_EQ(rows[0].fields.Find("ICON"), FieldValue{std::int64_t{5}});
  // TEXT comes back at its full length of 100, the 8 letters and 92 blanks, so comparing it with
  // the bare word would fail.
  EXPECT_EQ(rows[0].fields.Find("TEXT"), FieldValue{std::string("Formatos") + std::string(92, ' ')});
  // Names are matched with their case, and a name that is not there gives an empty optional.
  EXPECT_EQ(rows[0].fields.Find("icon"), std::nullopt);
  EXPECT_EQ(rows[0].fields.Find("MISSING"), std::nullopt);
}

TEST(RowFields, OutliveTheQueueAndTheLayoutTheyWereReadThrough) {
  std::vector<RowSnapshot> rows;
  {
    // The block destroys the queue and then its layout before the rows are read, so the rows must
    // hold both names and values themselves. The layout is declared first because the queue keeps
    // using it until its own end.
    auto layout = std::make_unique<RecordLayout>(EntryLayout());
    Queue<Entry> queue(layout.get());
    queue.Buffer() = Entry{"Politicas", 0, 0, 0, 0, 0, -1};
    queue.Add();
    rows = BuildRows(queue, *ParseListFormat("88L(2)*ITQ'Nombre'"));
  }
  ASSERT_EQ(rows[0].fields.Size(), 7u);
  EXPECT_EQ(rows[0].fields.Name(6), "LEVEL");
  EXPECT_EQ(rows[0].fields.Find("LEVEL"), FieldValue{std::int64_t{-1}});
}

// Holds a queue of three records at level 1 and the ListRows that shows them. The member order
// matters: copy_ is made from queue_, so queue_ must be built before it and destroyed after it.
class ListRowsCache : public ::testing::Test {
 protected:
  ListRowsCache() {
    for (const char* text : {"Administracion", "Formatos", "Politicas"}) {
      queue_.Buffer() = Entry{text, -1, -1, -1, -1, 0, 1};
      queue_.Add();
    }
  }
  // Comparing two of the returned pointers tells whether the rows were kept or built anew.
  std::shared_ptr<const std::vector<RowSnapshot>> Rows() { return rows_.Of(&copy_, format_); }

  Queue<Entry> queue_{&EntryLayout()};
  // Made while the queue is still empty, since the records are added in the constructor's body. It
  // therefore has to follow changes made after it was built.
  QueueCopy copy_{queue_};
  ListFormat format_ = *ParseListFormat("88L(2)*ITQ'Nombre'");
  ListRows rows_;
};

TEST_F(ListRowsCache, SameRowsWhileNoRecordChanged) {
  const auto first = Rows();
  EXPECT_EQ(Rows(), first);
  // Written back unchanged: the queue's version moves, the rows stay.
  queue_.Get(2);
  queue_.Put();
  EXPECT_EQ(Rows(), first);
}

TEST_F(ListRowsCache, ChangedRecordsShowAndRowsGivenOutEarlierKeepWhatTheyShowed) {
  const auto before = Rows();
  queue_.Get(2);
  queue_.Buffer().text = "Formatos Patron";
  queue_.Buffer().icon = 4;
  queue_.Put();
  // Changes a single field of record 3, although record 2 is the one last fetched into the buffer.
  queue_.PutField(3, *EntryLayout().Find("LEVEL"), FieldValue{std::int64_t{2}});
  queue_.Buffer() = Entry{"Ayuda", 7, 7, 7, 7, 0, 1};
  queue_.Add();

  const auto after = Rows();
  ASSERT_NE(after, before);
  ASSERT_EQ(after->size(), 4u);
  const std::vector<std::string> texts = {(*after)[0].text, (*after)[1].text, (*after)[2].text, (*after)[3].text};
  EXPECT_EQ(texts, (std::vector<std::string>{"Administracion", "Formatos Patron", "Politicas", "Ayuda"}));
  EXPECT_EQ((*after)[1].icon, 4);
  EXPECT_EQ((*after)[2].level, 2);
  // Record 2 gains a child without a change of its own level, because record 3 moved from level 1
  // to 2. A row's flags can thus depend on a change in the row after it.
  EXPECT_TRUE((*after)[1].has_children);
  EXPECT_EQ((*after)[3].normal_fg, 7);
  EXPECT_EQ((*after)[3].record, 4);
  EXPECT_EQ((*after)[1].fields.Find("ICON"), FieldValue{std::int64_t{4}});
  EXPECT_EQ((*after)[2].fields.Find("LEVEL"), FieldValue{std::int64_t{2}});

  // The rows given out earlier are still held here, so the changes must go into new rows and not
  // be written over these.
  ASSERT_EQ(before->size(), 3u);
  EXPECT_EQ((*before)[1].text, "Formatos");
  EXPECT_EQ((*before)[1].fields.Find("ICON"), FieldValue{std::int64_t{0}});
  EXPECT_EQ((*before)[2].fields.Find("LEVEL"), FieldValue{std::int64_t{1}});
  EXPECT_FALSE((*before)[1].has_children);
}

TEST_F(ListRowsCache, DeletedRecordsShiftTheRowsAfterThem) {
  // Builds the rows of all three records first, so that the deletion has to be worked into rows
  // that already exist.
  Rows();
  queue_.Get(1);
  queue_.Delete();
  const auto rows = Rows();
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].text, "Formatos");
  // Record numbers are positions: Formatos was record 2 and becomes 1 once the record before it is
  // gone.
  EXPECT_EQ((*rows)[0].record, 1);
  EXPECT_EQ(std::get<std::string>(*(*rows)[1].fields.Find("TEXT")).substr(0, 9), "Politicas");
  queue_.Free();
  EXPECT_TRUE(Rows()->empty());
}

TEST_F(ListRowsCache, RowsReadOnAnotherThreadWhileTheOwnerChangesTheQueue) {
  // The reader works only on these rows, taken before it starts, and leaves the queue to the
  // owner. What it saw is looked at only after the join.
  const auto given = Rows();
  std::string seen;
  std::thread reader([&given, &seen] {
    for (int round = 0; round < 200; ++round) {
      for (const RowSnapshot& row : *given) seen = std::get<std::string>(*row.fields.Find("TEXT"));
    }
  });
  for (int round = 0; round < 200; ++round) {
    queue_.Get(3);
    queue_.Buffer().text = round % 2 == 0 ? "Politicas" : "Ayuda";
    queue_.Put();
    // Asks for new rows in every round while the reader still goes through the old ones.
    Rows();
  }
  reader.join();
  // The reader ends on the last of the old rows, so it sees Politicas, while the owner's last
  // round, 199, is odd and leaves Ayuda in the queue.
  EXPECT_EQ(std::string(Clip(seen)), "Politicas");
  EXPECT_EQ(Rows()->back().text, "Ayuda");
}

TEST(ListRowsOfNoQueue, NoRows) {
  ListRows rows;
  const ListFormat format = *ParseListFormat("88L(2)*ITQ'Nombre'");
  // No queue gives an empty list of rows and not a null pointer, so a caller can go through it
  // without a check. Asking again gives the same object.
  const auto none = rows.Of(nullptr, format);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(rows.Of(nullptr, format), none);
}

}  // namespace
}  // namespace runtime
