#pragma once
// One display as the windows shown on it hold it. A window keeps the slot of
// the display it was shown on and reaches the display only through it, so a
// display that the host replaces (and then destroys) is never called after
// SetDisplay() returned: Retire() waits for the calls running on it and turns
// later ones away. The boxes opened through a slot are answered as closed
// when it retires, since nobody could answer them there any more.
//
// Any thread. A call costs two atomic operations on the slot's counter.

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

#include "runtime/base/Export.h"
#include "runtime/display/DesktopPlugin.h"
#include "runtime/display/Display.h"

namespace runtime::detail {

class TAVRT_API DisplaySlot {
 public:
  explicit DisplaySlot(Display& display) : display_(display) {}
  DisplaySlot(const DisplaySlot&) = delete;
  DisplaySlot& operator=(const DisplaySlot&) = delete;

  Display& Target() const { return display_; }

  // Calls `call(display)` unless the slot has retired; false when it has.
  // A display that throws leaves the slot as it found it.
  template <class Call>
  bool Use(Call&& call) {
    struct Counted {
      std::atomic<int>& calls;
      ~Counted() { calls.fetch_sub(1, std::memory_order_release); }
    };
    calls_.fetch_add(1, std::memory_order_seq_cst);
    const Counted counted{calls_};
    if (retired_.load(std::memory_order_seq_cst)) return false;
    call(display_);
    return true;
  }

  // A box that waits on this slot; false (and not kept) once it has retired.
  bool KeepBox(MessageId id);
  void DropBox(MessageId id);

  // No call runs on the display once this returns and none starts later;
  // the boxes kept are answered as closed. Not from inside a call.
  void Retire();
  bool Retired() const { return retired_.load(std::memory_order_acquire); }

 private:
  Display& display_;
  std::atomic<int> calls_{0};
  std::atomic<bool> retired_{false};
  std::mutex boxes_mutex_;
  std::set<MessageId> boxes_;  // guarded by boxes_mutex_
};

// The desktop the runtime took for itself, taken out of use: windows shown
// from now on are refused, giving `why`. Nothing in it when the runtime has
// none (the host installed its display, or none was taken).
struct TAVRT_API TakenDesktop {
  Display* display = nullptr;
  std::shared_ptr<DisplaySlot> slot;
  CloseDesktopEntry close = nullptr;
};
TAVRT_API TakenDesktop TakeDesktop(const char* why);
// Ends what TakeDesktop took: no call reaches its display any more, and its
// windows and GUI thread end. Not on the desktop's GUI thread.
TAVRT_API void CloseTakenDesktop(const TakenDesktop& taken);

// The slot a window shown now goes to: the host's display, the desktop the
// runtime took (choosing it here when nothing is installed yet), or nullptr
// for none.
TAVRT_API std::shared_ptr<DisplaySlot> DisplayForShowing();

}  // namespace runtime::detail
