// QueueBase::PutField: a display's change of one stored field.

#include <gtest/gtest.h>

#include "TestWindow.h"
#include "runtime/queue/Queue.h"

namespace runtime {
namespace {

using testing_support::Entry;
using testing_support::EntryLayout;

TEST(QueuePutField, WritesTheStoredRecordOnlyAndCountsAsAChange) {
  Queue<Entry> queue(&EntryLayout());
  queue.Buffer().text = "uno";
  queue.Buffer().level = -1;
  queue.Add();
  // Makes the buffer differ from record 1, so a PutField that went through the buffer, or stored
  // the buffer whole, would show up below.
  queue.Buffer().text = "buffer";
  const std::uint64_t version = queue.Version();
  const FieldInfo& level = *EntryLayout().Find("LEVEL");

  EXPECT_EQ(queue.PutField(1, level, FieldValue{std::int64_t{1}}), ErrorCode::None);
  EXPECT_GT(queue.Version(), version);
  EXPECT_EQ(queue.Buffer().text, "buffer");
  EXPECT_EQ(queue.Buffer().level, -1) << "the buffer is the module's";
  EXPECT_EQ(queue.Pointer(), 1u);
  // Get overwrites the buffer, so the buffer checks have to come before it. Now it brings back
  // level 1 beside the untouched text.
  queue.Get(1);
  EXPECT_EQ(queue.Buffer().level, 1);
  EXPECT_EQ(queue.Buffer().text, "uno");
}

TEST(QueuePutField, RefusesMissingRecordsAndFieldsOutsideTheRecord) {
  Queue<Entry> queue(&EntryLayout());
  queue.Add();
  const std::uint64_t version = queue.Version();
  const FieldInfo& level = *EntryLayout().Find("LEVEL");
  EXPECT_EQ(queue.PutField(0, level, FieldValue{std::int64_t{1}}), ErrorCode::NoRecord);
  EXPECT_EQ(queue.PutField(2, level, FieldValue{std::int64_t{1}}), ErrorCode::NoRecord);
  // Starts two bytes before the end of the record and is four long, so its last two bytes fall
  // outside; a check of the offset alone would let it through.
  const FieldInfo outside{"OUTSIDE", sizeof(Entry) - 2, 4, FieldType::Long};
  EXPECT_EQ(queue.PutField(1, outside, FieldValue{std::int64_t{1}}), ErrorCode::NoField);
  EXPECT_EQ(queue.Version(), version);
}

}  // namespace
}  // namespace runtime
