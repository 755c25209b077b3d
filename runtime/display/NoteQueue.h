#pragma once
// What the runtime told a display with a GUI thread of its own and that
// thread has not shown yet, in the order it was told. Runtime threads push;
// the GUI thread takes all at once. A window's newer snapshot replaces its
// older one still waiting, so a busy window costs one redraw per GUI turn,
// however often it changed. Thread-safe.

#include <cstdint>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/display/MessageBox.h"
#include "runtime/display/Snapshot.h"

namespace runtime {

struct WindowClosedNote {
  std::uint64_t window = 0;
};
struct MessageClosedNote {
  MessageId id = 0;
};
using DisplayNote = std::variant<std::shared_ptr<const WindowSnapshot>, std::shared_ptr<const MessageRequest>,
                                 WindowClosedNote, MessageClosedNote>;

class TAVRT_API NoteQueue {
 public:
  enum class Wake { Needed, AlreadyDue };
  // Needed when the queue was empty: the GUI thread must be woken to take it.
  Wake Push(DisplayNote note);
  std::vector<DisplayNote> TakeAll();

 private:
  std::mutex mutex_;
  std::vector<DisplayNote> notes_;  // guarded by mutex_
};

}  // namespace runtime
