/*
 * Checks the queue that takes display notes from many threads to the one that empties it. Push
 * adds a note and says whether the taker has to be woken, which is so only when the queue was
 * empty, and TakeAll hands over everything waiting as one batch. Order is kept, but a newer
 * snapshot of a window can take the place of one not yet taken.
 */
#include "runtime/display/NoteQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace runtime::test {
namespace {

// Fills in only the id and the version, which is all that Describe prints of a window.
std::shared_ptr<const WindowSnapshot> Snapshot(std::uint64_t window, std::uint64_t version) {
  auto snapshot = std::make_shared<WindowSnapshot>();
  snapshot->id = window;
  snapshot->version = version;
  return snapshot;
}

// Turns a note into a line of text so that batches can be compared. The last line takes whatever
// is left for a closed window, so a further kind of note needs its own branch or std::get throws.
std::string Describe(const DisplayNote& note) {
  if (const auto* snapshot = std::get_if<std::shared_ptr<const WindowSnapshot>>(&note)) {
    return "window " + std::to_string((*snapshot)->id) + " v" + std::to_string((*snapshot)->version);
  }
  if (const auto* request = std::get_if<std::shared_ptr<const MessageRequest>>(&note)) {
    return "message " + std::to_string((*request)->id);
  }
  if (const auto* closed = std::get_if<MessageClosedNote>(&note)) {
    return "message closed " + std::to_string(closed->id);
  }
  return "window closed " + std::to_string(std::get<WindowClosedNote>(note).window);
}

std::vector<std::string> Describe(const std::vector<DisplayNote>& notes) {
  std::vector<std::string> lines;
  for (const DisplayNote& note : notes) lines.push_back(Describe(note));
  return lines;
}

TEST(NoteQueue, KeepsOrderAndLetsANewerSnapshotReplaceTheOneStillWaiting) {
  NoteQueue queue;
  auto request = std::make_shared<MessageRequest>();
  request->id = 9;
  EXPECT_EQ(queue.Push(Snapshot(1, 1)), NoteQueue::Wake::Needed);
  EXPECT_EQ(queue.Push(Snapshot(2, 1)), NoteQueue::Wake::AlreadyDue);
  EXPECT_EQ(queue.Push(Snapshot(1, 2)), NoteQueue::Wake::AlreadyDue);  // replaces 1 v1
  queue.Push(request);
  queue.Push(Snapshot(1, 3));  // after the message: a note of its own
  queue.Push(MessageClosedNote{9});
  queue.Push(WindowClosedNote{2});
  // Version 2 of window 1 stands where version 1 was, ahead of window 2. Version 3 stays separate,
  // because merging it would carry it past message 9.
  EXPECT_EQ(Describe(queue.TakeAll()),
            (std::vector<std::string>{"window 1 v2", "window 2 v1", "message 9", "window 1 v3", "message closed 9",
                                      "window closed 2"}));
  EXPECT_TRUE(queue.TakeAll().empty());
  EXPECT_EQ(queue.Push(Snapshot(1, 4)), NoteQueue::Wake::Needed) << "empty again: wake again";
}

TEST(NoteQueue, ManyThreadsPushingLoseNothingAndWakeOnlyWhenEmpty) {
  NoteQueue queue;
  constexpr int kThreads = 4;
  constexpr int kNotes = 2000;
  std::vector<std::thread> threads;
  std::atomic<int> wakes{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&queue, &wakes, t] {
      for (int i = 1; i <= kNotes; ++i) {
        // Closes never merge, so every one must come out, in each thread's order.
        if (queue.Push(WindowClosedNote{std::uint64_t(t) * 100000 + i}) == NoteQueue::Wake::Needed) {
          ++wakes;
        }
      }
    });
  }
  std::vector<std::uint64_t> last(kThreads, 0);
  int taken = 0;
  int batches = 0;
  // Without a time limit a lost note would keep the loop below running for ever.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (taken < kThreads * kNotes) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "notes lost: " << taken << " taken";
    const std::vector<DisplayNote> notes = queue.TakeAll();
    if (!notes.empty()) ++batches;
    for (const DisplayNote& note : notes) {
      const std::uint64_t id = std::get<WindowClosedNote>(note).window;
      // The id tells who sent it: note 5 of thread 2 is 200005, and dividing by 100000 gives 2.
      // With 2000 notes a thread the ranges cannot meet.
      const auto thread = static_cast<std::size_t>(id / 100000);
      // Ids of one thread must rise, which catches a note given twice as well as one out of order.
      ASSERT_GT(id, last[thread]);
      last[thread] = id;
      ++taken;
    }
  }
  // The wakes are read only after the join: a thread counts its wake after the push, so its note
  // may be taken before the count goes up.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(taken, kThreads * kNotes);
  EXPECT_EQ(wakes.load(), batches) << "one wake for every batch the GUI thread takes";
}

}  // namespace
}  // namespace runtime::test
