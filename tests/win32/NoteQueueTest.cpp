// The notes that runtime threads leave for the GUI thread: in order, a
// window's newer snapshot in place of the one still waiting, one wake per
// batch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/win32/NoteQueue.h"

namespace win32test {
namespace {

using win32display::DisplayNote;
using win32display::NoteQueue;

// Pushes notes into the queue by hand and compares what one TakeAll returns with a list of plain
// text lines. Snapshot fills in just the window id and version, and Describe turns each note into
// a line, so that a failure shows the whole batch. The wake answer depends on what is already
// waiting, so it is checked on an empty queue, on a filled one and again after the notes were
// taken.
std::shared_ptr<const runtime::WindowSnapshot> Snapshot(std::uint64_t window, std::uint64_t version) {
  auto snapshot = std::make_shared<runtime::WindowSnapshot>();
  snapshot->id = window;
  snapshot->version = version;
  return snapshot;
}

std::vector<std::string> Describe(const std::vector<DisplayNote>& notes) {
  std::vector<std::string> lines;
  for (const DisplayNote& note : notes) {
    if (const auto* snapshot = std::get_if<std::shared_ptr<const runtime::WindowSnapshot>>(&note)) {
      lines.push_back("window " + std::to_string((*snapshot)->id) + " v" + std::to_string((*snapshot)->version));
    } else if (const auto* request = std::get_if<std::shared_ptr<const runtime::MessageRequest>>(&note)) {
      lines.push_back("message " + std::to_string((*request)->id));
    } else if (const auto* closed = std::get_if<win32display::MessageClosedNote>(&note)) {
      lines.push_back("message closed " + std::to_string(closed->id));
    } else {
      // Only the closed window is left here; std::get throws if the note held some other kind,
      // rather than describing it wrongly.
      lines.push_back("window closed " + std::to_string(std::get<win32display::WindowClosedNote>(note).window));
    }
  }
  return lines;
}

TEST(NoteQueue, KeepsOrderAndLetsANewerSnapshotReplaceTheOneStillWaiting) {
  NoteQueue queue;
  auto request = std::make_shared<runtime::MessageRequest>();
  request->id = 9;
  EXPECT_EQ(queue.Push(Snapshot(1, 1)), NoteQueue::Wake::Needed);
  EXPECT_EQ(queue.Push(Snapshot(2, 1)), NoteQueue::Wake::AlreadyDue);
  EXPECT_EQ(queue.Push(Snapshot(1, 2)), NoteQueue::Wake::AlreadyDue);  // replaces 1 v1
  queue.Push(request);
  queue.Push(Snapshot(1, 3));  // after the message: a note of its own
  queue.Push(win32display::MessageClosedNote{9});
  queue.Push(win32display::WindowClosedNote{2});
  // Window 1 v2 stands before window 2 because a replacement keeps the place of the note it
  // replaces. Had v3 replaced v2 in the same way, it would have overtaken the message pushed
  // between them.
  EXPECT_EQ(Describe(queue.TakeAll()),
            (std::vector<std::string>{"window 1 v2", "window 2 v1", "message 9", "window 1 v3", "message closed 9",
                                      "window closed 2"}));
  EXPECT_TRUE(queue.TakeAll().empty());
  EXPECT_EQ(queue.Push(Snapshot(1, 4)), NoteQueue::Wake::Needed) << "empty again: wake again";
}

}  // namespace
}  // namespace win32test
