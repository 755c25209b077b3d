#include "runtime/display/NoteQueue.h"

#include <utility>

namespace runtime {

NoteQueue::Wake NoteQueue::Push(DisplayNote note) {
  std::lock_guard lock(mutex_);
  if (auto* snapshot = std::get_if<std::shared_ptr<const WindowSnapshot>>(&note)) {
    // Replace the window's snapshot that is still waiting, unless something
    // else of that window came after it: then order matters.
    const std::uint64_t window = (*snapshot)->id;
    for (auto it = notes_.rbegin(); it != notes_.rend(); ++it) {
      if (auto* waiting = std::get_if<std::shared_ptr<const WindowSnapshot>>(&*it)) {
        if ((*waiting)->id != window) continue;
        *waiting = std::move(*snapshot);
        return Wake::AlreadyDue;
      }
      break;  // a message or a close: keep the order from here on
    }
  }
  notes_.push_back(std::move(note));
  return notes_.size() == 1 ? Wake::Needed : Wake::AlreadyDue;
}

std::vector<DisplayNote> NoteQueue::TakeAll() {
  std::lock_guard lock(mutex_);
  return std::exchange(notes_, {});
}

}  // namespace runtime
