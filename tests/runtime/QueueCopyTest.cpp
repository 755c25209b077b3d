/*
 * Checks that a QueueCopy hands out one shared snapshot of a queue until the queue changes and a
 * new one after that, while a snapshot already held keeps its old contents.
 */
#include "runtime/window/QueueCopy.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TestWindow.h"

namespace runtime {
namespace {

using testing_support::Entry;
using testing_support::EntryLayout;

TEST(QueueCopy, OneCopyPerVersionThatLaterChangesDoNotReach) {
  Queue<Entry> queue(&EntryLayout());
  queue.Buffer() = Entry{"Administracion", 1, 2, 3, 4, 5, 1};
  queue.Add();
  QueueCopy copy(queue);
  const auto first = copy.Records();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(copy.Records(), first);
  ASSERT_EQ(first->Count(), 1u);
  EXPECT_EQ(std::memcmp(first->Record(0), queue.RecordBytes(1), sizeof(Entry)), 0);

  // The second Add moves the queue on, so the next Records call has to build a new snapshot;
  // first, still held, must go on showing one record.
  queue.Buffer().icon = 9;
  queue.Add();
  const auto second = copy.Records();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->Count(), 2u);
  EXPECT_EQ(second->layout, first->layout);  // the layout is copied once
  EXPECT_EQ(first->Count(), 1u);
  EXPECT_NE(first->layout.get(), &EntryLayout());
}

TEST(QueueCopy, NoneForAQueueWithoutLayout) {
  Queue<Entry> queue;
  queue.Add();
  QueueCopy copy(queue);
  EXPECT_EQ(copy.Records(), nullptr);
}

}  // namespace
}  // namespace runtime
