/*
 * Exercises a queue of fixed-layout records that is worked through one record buffer and a pointer
 * counted from 1. Add and Put copy the buffer into the store, Get and the key searches copy a
 * record back and move the pointer, and Put and Delete act on the record the pointer names. The
 * tests fix what a failed call leaves alone, how sorting treats ties and the pointer, and which
 * calls change the version number.
 */
#include "runtime/queue/Queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace runtime {
namespace {

struct Entry {
  String<10> name;
  CString<8> key;
  std::int32_t level;
  double value;
  std::uint8_t flag;
};

// The order of the fields gives their numbers, from 1: SortByField(2) sorts by KEY and
// GetByField(3) searches by LEVEL, so moving a line here changes what those tests do. The static
// keeps one layout at one address for the whole run, which the copy test compares.
const RecordLayout& EntryLayout() {
  static const RecordLayout layout = RecordLayout::Of<Entry>({
      Field("NAME", &Entry::name),
      Field("KEY", &Entry::key),
      Field("LEVEL", &Entry::level),
      Field("VALUE", &Entry::value),
      Field("FLAG", &Entry::flag),
  });
  return layout;
}

class QueueTest : public ::testing::Test {
 protected:
  // Sets three fields and leaves value and flag as the buffer has them, since Add does not clear
  // it. The pointer ends on the new record.
  void AddEntry(std::string_view name, std::string_view key, std::int32_t level) {
    queue_.Buffer().name = name;
    queue_.Buffer().key = key;
    queue_.Buffer().level = level;
    queue_.Add();
  }

  // The names of the records in queue order, read without the buffer.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (std::size_t position = 1; position <= queue_.Records(); ++position) {
      // Copying into a local Entry leaves buffer and pointer as they were, so Names can be called
      // between a Get and its Put.
      Entry entry;
      std::memcpy(&entry, queue_.RecordBytes(position), sizeof entry);
      names.push_back(entry.name.Str());
    }
    return names;
  }

  // The whole buffer as raw bytes, so one comparison of before and after catches a change in any
  // field.
  std::vector<std::byte> BufferCopy() const {
    const std::byte* bytes = queue_.BufferBytes();
    return std::vector<std::byte>(bytes, bytes + sizeof(Entry));
  }

  Queue<Entry> queue_{&EntryLayout()};
};

using NameList = std::vector<std::string>;

TEST_F(QueueTest, NewQueueIsEmptyWithABlankBuffer) {
  EXPECT_EQ(queue_.Records(), 0u);
  EXPECT_EQ(queue_.Pointer(), 0u);
  EXPECT_EQ(queue_.RecordSize(), sizeof(Entry));
  EXPECT_TRUE(queue_.Buffer().name.IsBlank());
  EXPECT_EQ(queue_.Buffer().name.View(), "          ");
  EXPECT_EQ(queue_.Buffer().key.View(), "");
  EXPECT_EQ(queue_.Buffer().level, 0);
  EXPECT_EQ(queue_.Buffer().value, 0.0);
  EXPECT_EQ(queue_.Buffer().flag, 0);
  // The untyped and the typed view must be the same memory: code that holds just the base class
  // works on the bytes set through Buffer.
  EXPECT_EQ(queue_.BufferBytes(), reinterpret_cast<std::byte*>(&queue_.Buffer()));
}

TEST_F(QueueTest, BufferKeepsItsFieldsBetweenAdds) {
  queue_.Buffer().name = "first";
  queue_.Buffer().key = "K1";
  queue_.Buffer().level = -2;
  queue_.Buffer().value = 1.5;
  queue_.Buffer().flag = 7;
  queue_.Add();
  EXPECT_EQ(queue_.Pointer(), 1u);

  queue_.Buffer().name = "second";
  queue_.Add();
  EXPECT_EQ(queue_.Pointer(), 2u);

  ASSERT_EQ(queue_.Records(), 2u);
  // Cleared first, so the values checked next must have come from record 2 and not from what was
  // still in the buffer.
  queue_.ClearBuffer();
  EXPECT_TRUE(queue_.Buffer().name.IsBlank());
  ASSERT_EQ(queue_.Get(2), ErrorCode::None);
  EXPECT_EQ(queue_.Buffer().name, "second");
  // Just the name was set before the second Add; key, level, value and flag were carried over from
  // the first.
  EXPECT_EQ(queue_.Buffer().key, "K1");
  EXPECT_EQ(queue_.Buffer().level, -2);
  EXPECT_EQ(queue_.Buffer().value, 1.5);
  EXPECT_EQ(queue_.Buffer().flag, 7);
  EXPECT_EQ(Names(), (NameList{"first", "second"}));
}

TEST_F(QueueTest, GetOutsideTheQueueFailsAndLeavesBufferAndPointer) {
  AddEntry("a", "K1", 1);
  AddEntry("b", "K2", 2);
  ASSERT_EQ(queue_.Get(1), ErrorCode::None);
  queue_.Buffer().name = "composed";
  // Taken after name was changed without a Put, so a failed Get must spare unsaved work too.
  const std::vector<std::byte> before = BufferCopy();

  // Positions count from 1, so with two records 0 lies below the range and 3 is the first past its
  // end.
  for (const std::size_t position : {std::size_t{0}, std::size_t{3}, std::size_t{1000}}) {
    EXPECT_EQ(queue_.Get(position), ErrorCode::NoRecord) << position;
    EXPECT_EQ(BufferCopy(), before) << position;
    EXPECT_EQ(queue_.Pointer(), 1u) << position;
    EXPECT_EQ(queue_.RecordBytes(position), nullptr) << position;
  }

  ASSERT_EQ(queue_.Get(2), ErrorCode::None);
  EXPECT_EQ(queue_.Buffer().name, "b");
  EXPECT_EQ(queue_.Pointer(), 2u);
}

TEST_F(QueueTest, PutWritesBackToThePositionLastRead) {
  EXPECT_EQ(queue_.Put(), ErrorCode::NoRecord);  // nothing read yet
  AddEntry("a", "K1", 1);
  AddEntry("b", "K2", 2);
  AddEntry("c", "K3", 3);

  ASSERT_EQ(queue_.Get(2), ErrorCode::None);
  queue_.Buffer().name = "B";
  ASSERT_EQ(queue_.Put(), ErrorCode::None);
  EXPECT_EQ(Names(), (NameList{"a", "B", "c"}));

  // After an Add the pointer is the new record, so Put writes there.
  queue_.Buffer().name = "d";
  queue_.Add();
  queue_.Buffer().name = "D";
  ASSERT_EQ(queue_.Put(), ErrorCode::None);
  EXPECT_EQ(Names(), (NameList{"a", "B", "c", "D"}));
}

TEST_F(QueueTest, DeleteRemovesTheRecordLastReadAndFreeEmpties) {
  EXPECT_EQ(queue_.Delete(), ErrorCode::NoRecord);
  AddEntry("a", "K1", 1);
  AddEntry("b", "K2", 2);
  AddEntry("c", "K3", 3);

  ASSERT_EQ(queue_.Get(2), ErrorCode::None);
  ASSERT_EQ(queue_.Delete(), ErrorCode::None);
  EXPECT_EQ(Names(), (NameList{"a", "c"}));
  // Delete resets the pointer to 0. Here c moves from position 3 to 2, and a pointer left at 2
  // would make it the target of the next Put or Delete.
  EXPECT_EQ(queue_.Pointer(), 0u);
  EXPECT_EQ(queue_.Put(), ErrorCode::NoRecord);  // must not overwrite "c"
  EXPECT_EQ(queue_.Delete(), ErrorCode::NoRecord);
  EXPECT_EQ(Names(), (NameList{"a", "c"}));

  queue_.Buffer().name = "kept";
  queue_.Free();
  EXPECT_EQ(queue_.Records(), 0u);
  EXPECT_EQ(queue_.Pointer(), 0u);
  EXPECT_EQ(queue_.Buffer().name, "kept");
  EXPECT_EQ(queue_.Get(1), ErrorCode::NoRecord);
}

TEST_F(QueueTest, SortByCStringKeyIsStableAndIgnoresTrailingBlanks) {
  AddEntry("one", "K2", 0);
  AddEntry("two", "K1  ", 0);
  AddEntry("three", "K3", 0);
  AddEntry("four", "K1", 0);
  AddEntry("five", "K10", 0);
  ASSERT_EQ(queue_.Get(3), ErrorCode::None);  // "three"

  // The blanks after K1 do not count, so two and four tie and keep the order in which they were
  // added. K10 follows K1, its own prefix, and comes before K2 because keys compare as text.
  queue_.Sort(&Entry::key);
  EXPECT_EQ(Names(), (NameList{"two", "four", "five", "one", "three"}));
  // The pointer follows the record last read.
  EXPECT_EQ(queue_.Pointer(), 5u);
  // A Put after the sort has to reach the moved record: three went from position 3 to 5.
  queue_.Buffer().name = "THREE";
  ASSERT_EQ(queue_.Put(), ErrorCode::None);
  EXPECT_EQ(Names().back(), "THREE");
}

TEST_F(QueueTest, SortByLongIsNumeric) {
  // Byte-wise these would sort 10 before 2 and every negative value last.
  AddEntry("ten", "", 10);
  AddEntry("minus two", "", -2);
  AddEntry("two", "", 2);
  AddEntry("minus 30", "", -30);
  AddEntry("other two", "", 2);
  AddEntry("big", "", 70000);

  queue_.Sort(&Entry::level);
  EXPECT_EQ(Names(), (NameList{"minus 30", "minus two", "two", "other two", "ten", "big"}));
}

TEST_F(QueueTest, SortKeepsTheOrderOfEqualKeysInALargeQueue) {
  // Enough records that an unstable sort would reorder equal keys.
  constexpr int kRecords = 60;
  // (i * 7) % 3 equals i % 3, so the levels run 0, 1, 2, 0 and so on, with 20 records at each. The
  // name keeps the order of adding: within level 0 the names must come out as 0, 3, 6, up to 57.
  for (int i = 0; i < kRecords; ++i) AddEntry(std::to_string(i), "", (i * 7) % 3);
  queue_.Sort(&Entry::level);
  // Both start below anything the queue holds, so the first record passes the checks.
  std::int32_t last_level = -1;
  int last_number = -1;
  for (std::size_t position = 1; position <= queue_.Records(); ++position) {
    ASSERT_EQ(queue_.Get(position), ErrorCode::None);
    const std::int32_t level = queue_.Buffer().level;
    const int number = std::stoi(queue_.Buffer().name.Str());
    ASSERT_GE(level, last_level) << position;
    // Numbers must rise within one level but may drop where the level changes, as from 57 to 1
    // between levels 0 and 1.
    if (level == last_level) {
      EXPECT_GT(number, last_number) << position;
    }
    last_level = level;
    last_number = number;
  }
}

TEST_F(QueueTest, SortByTextPutsAccentedLettersAfterAscii) {
  // Compared as signed chars, 0xD1 would be negative and sort before the ASCII names. The literal
  // is split because the letter a right after the escape would be read as another hex digit.
  AddEntry(
      "\xD1"
      "andu",
      "", 0);  // "Ñandu"
  AddEntry("Zorro", "", 0);
  AddEntry("Avestruz", "", 0);
  queue_.Sort(&Entry::name);
  EXPECT_EQ(Names(), (NameList{"Avestruz", "Zorro",
                               "\xD1"
                               "andu"}));
}

TEST_F(QueueTest, GetByKeyFindsTheFirstMatchInCurrentOrder) {
  AddEntry("a", "K1", 5);
  AddEntry("b", "K2", 7);
  AddEntry("c", "K2", 9);
  AddEntry("d", "K3", 7);

  queue_.ClearBuffer();
  queue_.Buffer().key = "K2  ";
  ASSERT_EQ(queue_.GetByKey(&Entry::key), ErrorCode::None);
  EXPECT_EQ(queue_.Buffer().name, "b");
  EXPECT_EQ(queue_.Buffer().level, 7);
  EXPECT_EQ(queue_.Pointer(), 2u);

  queue_.Sort(&Entry::name);
  ASSERT_EQ(queue_.Get(1), ErrorCode::None);
  // Just the field searched by has to match: name and key still hold the values of record a when
  // level 9 finds c.
  queue_.Buffer().level = 9;
  ASSERT_EQ(queue_.GetByKey(&Entry::level), ErrorCode::None);
  EXPECT_EQ(queue_.Buffer().name, "c");
  EXPECT_EQ(queue_.Pointer(), 3u);

  queue_.Buffer().name = "b ";
  ASSERT_EQ(queue_.GetByKey(&Entry::name), ErrorCode::None);
  EXPECT_EQ(queue_.Pointer(), 2u);
}

TEST_F(QueueTest, GetByKeyNotFoundLeavesBufferAndPointer) {
  AddEntry("a", "K1", 5);
  AddEntry("b", "K2", 7);
  ASSERT_EQ(queue_.Get(1), ErrorCode::None);
  // The stored key is K2, so a search that folded case would find record b and overwrite the
  // buffer.
  queue_.Buffer().key = "k2";  // keys compare exactly, letter case included
  queue_.Buffer().level = 8;
  const std::vector<std::byte> before = BufferCopy();

  EXPECT_EQ(queue_.GetByKey(&Entry::key), ErrorCode::NoRecord);
  EXPECT_EQ(queue_.GetByKey(&Entry::level), ErrorCode::NoRecord);
  EXPECT_EQ(BufferCopy(), before);
  EXPECT_EQ(queue_.Pointer(), 1u);

  queue_.Free();
  EXPECT_EQ(queue_.GetByKey(&Entry::level), ErrorCode::NoRecord);
}

TEST_F(QueueTest, FieldNumbersGoThroughTheLayout) {
  AddEntry("x", "K3", 3);
  AddEntry("y", "K1", 1);
  AddEntry("z", "K2", 2);

  ASSERT_EQ(queue_.SortByField(2), ErrorCode::None);  // KEY
  EXPECT_EQ(Names(), (NameList{"y", "z", "x"}));
  // The sort left the order y, z, x, so level 3 is now found at position 3.
  queue_.Buffer().level = 3;
  ASSERT_EQ(queue_.GetByField(3), ErrorCode::None);  // LEVEL
  EXPECT_EQ(queue_.Buffer().name, "x");
  EXPECT_EQ(queue_.Pointer(), 3u);

  const std::uint64_t version = queue_.Version();
  // With five fields numbered from 1, 0 and 6 lie just outside. A refused sort must not count as a
  // change.
  EXPECT_EQ(queue_.SortByField(0), ErrorCode::NoField);
  EXPECT_EQ(queue_.SortByField(6), ErrorCode::NoField);
  EXPECT_EQ(queue_.GetByField(6), ErrorCode::NoField);
  EXPECT_EQ(queue_.Version(), version);

  Queue<Entry> without_layout;
  without_layout.Add();
  EXPECT_EQ(without_layout.Layout(), nullptr);
  EXPECT_EQ(without_layout.SortByField(1), ErrorCode::NoField);
  EXPECT_EQ(without_layout.GetByField(1), ErrorCode::NoField);
}

TEST_F(QueueTest, VersionChangesWithTheStoredRecordsOnly) {
  struct Step {
    const char* name;
    void (*run)(Queue<Entry>&);
    // Put writes back what GetByKey has just read, and the sorts meet two equal records, yet both
    // count: the version follows the operation, not a difference in the bytes.
    bool changes;
  };
  // The steps run in order on one queue and lean on each other. The Adds give Get a record, Put
  // needs the pointer that Get and GetByKey set, and the later Delete and Put fail because the
  // first Delete cleared that pointer.
  const Step steps[] = {
      {"Add", [](Queue<Entry>& q) { q.Add(); }, true},
      {"Add again", [](Queue<Entry>& q) { q.Add(); }, true},
      {"Get", [](Queue<Entry>& q) { (void)q.Get(1); }, false},
      {"failed Get", [](Queue<Entry>& q) { (void)q.Get(9); }, false},
      {"buffer change", [](Queue<Entry>& q) { q.Buffer().level = 4; }, false},
      {"GetByKey", [](Queue<Entry>& q) { (void)q.GetByKey(&Entry::key); }, false},
      {"Put", [](Queue<Entry>& q) { (void)q.Put(); }, true},
      {"Sort", [](Queue<Entry>& q) { q.Sort(&Entry::level); }, true},
      {"SortByField", [](Queue<Entry>& q) { (void)q.SortByField(1); }, true},
      {"Delete", [](Queue<Entry>& q) { (void)q.Delete(); }, true},
      {"failed Delete", [](Queue<Entry>& q) { (void)q.Delete(); }, false},
      {"failed Put", [](Queue<Entry>& q) { (void)q.Put(); }, false},
      {"Free", [](Queue<Entry>& q) { q.Free(); }, true},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = queue_.Version();
    step.run(queue_);
    EXPECT_EQ(queue_.Version() != before, step.changes) << step.name;
  }
}

TEST_F(QueueTest, ACopyHasItsOwnRecordsAndBuffer) {
  AddEntry("a", "K1", 1);
  Queue<Entry> copy = queue_;
  queue_.Buffer().name = "changed";
  ASSERT_EQ(queue_.Put(), ErrorCode::None);
  queue_.Add();

  EXPECT_EQ(copy.Records(), 1u);
  EXPECT_EQ(copy.Buffer().name, "a");
  // The copy must use its own buffer: if it kept the address of the source's buffer, a Get on the
  // copy would write into the other queue.
  EXPECT_EQ(copy.BufferBytes(), reinterpret_cast<std::byte*>(&copy.Buffer()));
  ASSERT_EQ(copy.Get(1), ErrorCode::None);
  EXPECT_EQ(copy.Buffer().name, "a");
  // Both queues point at the same layout object, so it has to outlive them.
  EXPECT_EQ(copy.Layout(), &EntryLayout());
}

}  // namespace
}  // namespace runtime
