// The order in which a desktop shows what its GUI thread takes from its
// queue, which notes it leaves out, and how many batches one turn takes.

#include "runtime/display/NoteDrain.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace runtime::test {
namespace {

using Lines = std::vector<std::string>;

std::shared_ptr<const WindowSnapshot> Snapshot(std::uint64_t window, std::uint64_t version) {
  auto snapshot = std::make_shared<WindowSnapshot>();
  snapshot->id = window;
  snapshot->version = version;
  return snapshot;
}

std::shared_ptr<const MessageRequest> Box(MessageId id) {
  auto request = std::make_shared<MessageRequest>();
  request->id = id;
  return request;
}

// Records what is shown; `during` runs inside every call, as a display's
// nested message loop would.
class Recorder final : public NoteShower {
 public:
  void ShowWindow(const std::shared_ptr<const WindowSnapshot>& snapshot) override {
    Record("window " + std::to_string(snapshot->id) + " v" + std::to_string(snapshot->version));
  }
  void CloseWindow(std::uint64_t window) override { Record("window closed " + std::to_string(window)); }
  void OpenMessage(const std::shared_ptr<const MessageRequest>& request) override {
    Record("box " + std::to_string(request->id));
  }
  void CloseMessage(MessageId id) override { Record("box closed " + std::to_string(id)); }

  Lines lines;
  std::function<void()> during;

 private:
  void Record(std::string line) {
    lines.push_back(std::move(line));
    if (during) during();
  }
};

TEST(NoteDrain, ShowsInOrderAndLeavesOutABoxClosedInTheBatchItCameIn) {
  struct Case {
    const char* what;
    std::vector<std::vector<DisplayNote>> drains;  // what is queued before each drain
    Lines expected;
  };
  const Case cases[] = {
      {"a window's life",
       {{Snapshot(1, 1), Snapshot(2, 1)}, {Snapshot(1, 2), WindowClosedNote{2}}},
       {"window 1 v1", "window 2 v1", "window 1 v2", "window closed 2"}},
      {"a box answered before it could be seen, between two snapshots",
       {{Snapshot(1, 1), Box(7), Snapshot(1, 2), MessageClosedNote{7}, Snapshot(1, 3)}},
       {"window 1 v1", "window 1 v2", "window 1 v3"}},
      {"a box seen, then answered", {{Box(7)}, {MessageClosedNote{7}}}, {"box 7", "box closed 7"}},
      {"one box closed unseen beside one that stays",
       {{Box(7), Box(8), MessageClosedNote{7}}, {MessageClosedNote{8}}},
       {"box 8", "box closed 8"}},
      {"a box seen before, closed along with a new one closed unseen",
       {{Box(7)}, {Box(8), MessageClosedNote{8}, MessageClosedNote{7}, WindowClosedNote{1}}},
       {"box 7", "box closed 7", "window closed 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NoteQueue queue;
    NoteDrain drain;
    Recorder shown;
    for (const std::vector<DisplayNote>& notes : c.drains) {
      for (const DisplayNote& note : notes) queue.Push(note);
      EXPECT_TRUE(drain.Drain(queue, shown));
    }
    EXPECT_EQ(shown.lines, c.expected);
    EXPECT_FALSE(drain.Drain(queue, shown)) << "nothing left";
  }
}

TEST(NoteDrain, WhatComesWhileShowingIsShownInTheSameTurnUpToThreeBatches) {
  NoteQueue queue;
  NoteDrain drain;
  Recorder shown;
  std::uint64_t version = 1;
  // A busy window's thread: every snapshot shown brings the next one.
  shown.during = [&] { queue.Push(Snapshot(1, ++version)); };
  queue.Push(Snapshot(1, 1));
  EXPECT_TRUE(drain.Drain(queue, shown));
  EXPECT_EQ(shown.lines, (Lines{"window 1 v1", "window 1 v2", "window 1 v3"}));
  static_assert(kDrainBatches == 3);
  shown.during = nullptr;
  EXPECT_TRUE(drain.Drain(queue, shown)) << "the rest waited for the next wake";
  EXPECT_EQ(shown.lines.back(), "window 1 v4");

  // A box opened in one batch and closed in the next was on the screen
  // for a moment, and is closed as any other.
  shown.lines.clear();
  shown.during = [&] {
    if (shown.lines.back() == "box 7") queue.Push(MessageClosedNote{7});
  };
  queue.Push(Box(7));
  EXPECT_TRUE(drain.Drain(queue, shown));
  EXPECT_EQ(shown.lines, (Lines{"box 7", "box closed 7"}));
}

TEST(NoteDrain, ADrainAskedForWhileShowingIsFoldedIntoTheOneThatRuns) {
  NoteQueue queue;
  NoteDrain drain;
  Recorder shown;
  bool nested_showed = true;
  shown.during = [&] {
    const std::string& line = shown.lines.back();
    if (line == "window 1 v1") queue.Push(Snapshot(1, 2));
    if (line == "window 1 v2") queue.Push(WindowClosedNote{1});
    if (line != "window closed 1") return;
    // Closing a window waits for its box's thread with the messages
    // flowing, and that brings the next wake, in the last batch of this
    // turn: what it finds comes after this note, in this turn still.
    queue.Push(Snapshot(2, 1));
    nested_showed = drain.Drain(queue, shown);
    shown.lines.push_back("nested drain returned");
  };
  queue.Push(Snapshot(1, 1));
  EXPECT_TRUE(drain.Drain(queue, shown));
  EXPECT_FALSE(nested_showed);
  EXPECT_EQ(shown.lines,
            (Lines{"window 1 v1", "window 1 v2", "window closed 1", "nested drain returned", "window 2 v1"}));
}

}  // namespace
}  // namespace runtime::test
