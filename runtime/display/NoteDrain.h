#pragma once
// How a desktop display shows the notes that its GUI thread takes from its
// NoteQueue: in the order they were told, with a message box that was closed
// in the batch it came in left out (answered elsewhere, or given up by the
// runtime before the person could have seen it: showing it would only flash
// a box that no answer of the person's reaches), and what the windows'
// threads send while a batch is being shown taken in the same turn, a few
// batches at most. The display only says how each note shows (NoteShower).
// GUI thread only.

#include <cstdint>
#include <memory>

#include "runtime/base/Export.h"
#include "runtime/display/MessageBox.h"
#include "runtime/display/NoteQueue.h"
#include "runtime/display/Snapshot.h"

namespace runtime {

// What a display does with each note that is shown. Each call may show the
// person something that takes a while, and may bring a drain of its own
// (a nested message loop): that drain is folded into the one that runs.
class TAVRT_API NoteShower {
 public:
  virtual ~NoteShower() = default;
  // The window's newest snapshot: the first one opens it.
  virtual void ShowWindow(const std::shared_ptr<const WindowSnapshot>& snapshot) = 0;
  virtual void CloseWindow(std::uint64_t window) = 0;
  virtual void OpenMessage(const std::shared_ptr<const MessageRequest>& request) = 0;
  // Answered, or the runtime stopped waiting for it (its window went).
  virtual void CloseMessage(MessageId id) = 0;
};

// How many batches one drain takes: a window's thread fills its lists right
// after it opens, and the first frame shows them instead of being drawn
// empty and then again; bounded, so that a busy thread cannot hold the GUI
// thread (what comes later has its own wake).
inline constexpr int kDrainBatches = 3;

class TAVRT_API NoteDrain {
 public:
  // Shows what `queue` holds through `shower`. True when anything was shown.
  // Called again from inside a shower's call, it shows nothing itself and
  // returns false: the drain that runs takes those notes once its batches
  // are done, so that no note overtakes another.
  bool Drain(NoteQueue& queue, NoteShower& shower);

 private:
  void ShowBatches(NoteQueue& queue, NoteShower& shower, bool& shown);

  bool draining_ = false;
  bool again_ = false;  // a drain was asked for while draining
};

}  // namespace runtime
