/*
 * Hands queued notes to a shower batch by batch, going over each batch twice: once to find boxes
 * that both opened and closed in it, once to show the rest in order. A call nested inside a
 * shower's call only sets a flag, which makes the outer loop run again.
 */
#include "runtime/display/NoteDrain.h"

#include <set>
#include <vector>

namespace runtime {

bool NoteDrain::Drain(NoteQueue& queue, NoteShower& shower) {
  if (draining_) {
    again_ = true;
    return false;
  }
  draining_ = true;
  bool shown = false;
  do {
    // Cleared before the batches, so that a request made while they are shown survives until the
    // loop's test.
    again_ = false;
    ShowBatches(queue, shower, shown);
  } while (again_);
  draining_ = false;
  return shown;
}

void NoteDrain::ShowBatches(NoteQueue& queue, NoteShower& shower, bool& shown) {
  for (int batch = 0; batch < kDrainBatches; ++batch) {
    const std::vector<DisplayNote> notes = queue.TakeAll();
    if (notes.empty()) return;
    shown = true;
    std::set<MessageId> opened, closed_unseen;
    for (const DisplayNote& note : notes) {
      if (const auto* request = std::get_if<std::shared_ptr<const MessageRequest>>(&note)) {
        // Only a close after its opening in this batch counts: with open 7, close 7, close 5, box
        // 7 is skipped and CloseMessage(5) still goes out.
        opened.insert((*request)->id);
      } else if (const auto* closed = std::get_if<MessageClosedNote>(&note); closed && opened.count(closed->id)) {
        closed_unseen.insert(closed->id);
      }
    }
    for (const DisplayNote& note : notes) {
      if (const auto* snapshot = std::get_if<std::shared_ptr<const WindowSnapshot>>(&note)) {
        shower.ShowWindow(*snapshot);
      } else if (const auto* request = std::get_if<std::shared_ptr<const MessageRequest>>(&note)) {
        if (closed_unseen.count((*request)->id) == 0) shower.OpenMessage(*request);
      } else if (const auto* closed = std::get_if<MessageClosedNote>(&note)) {
        if (closed_unseen.count(closed->id) == 0) shower.CloseMessage(closed->id);
      } else {
        shower.CloseWindow(std::get<WindowClosedNote>(note).window);
      }
    }
  }
}

}  // namespace runtime
