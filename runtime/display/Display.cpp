#include "runtime/display/Display.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/display/DesktopLibrary.h"
#include "runtime/display/DisplaySlot.h"
#include "runtime/display/OpenMessages.h"
#include "runtime/display/WindowThreads.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/ThreadContext.h"

namespace runtime {
namespace detail {

bool DisplaySlot::KeepBox(MessageId id) {
  std::lock_guard lock(boxes_mutex_);
  if (retired_.load(std::memory_order_acquire)) return false;
  boxes_.insert(id);
  return true;
}

void DisplaySlot::DropBox(MessageId id) {
  std::lock_guard lock(boxes_mutex_);
  boxes_.erase(id);
}

void DisplaySlot::Retire() {
  std::set<MessageId> boxes;
  {
    std::lock_guard lock(boxes_mutex_);
    retired_.store(true, std::memory_order_seq_cst);
    boxes.swap(boxes_);
  }
  // Display calls only queue what they are given, so this wait is short.
  while (calls_.load(std::memory_order_acquire) != 0) std::this_thread::yield();
  for (const MessageId id : boxes) {
    for (const auto& request : WaitingMessages()) {
      if (request->id != id) continue;
      if (const std::optional<ModalTicket> ticket = MessageTicket(id)) {
        AnswerModal(*ticket, static_cast<int>(ClosedAnswer(*request)));
      }
    }
  }
}

}  // namespace detail

namespace {

using detail::DisplaySlot;

enum class Choice {
  NotYet,     // nothing installed, no window shown yet
  Host,       // the host installed a display, or none on purpose
  Desktop,    // the runtime took the desktop
  NoDesktop,  // the runtime had to choose and no desktop answered, or it ended
};

struct DisplayState {
  std::mutex mutex;
  Choice choice = Choice::NotYet;             // guarded by mutex
  std::shared_ptr<DisplaySlot> slot;          // where windows shown now go; guarded by mutex
  std::string why;                            // NoDesktop: why; guarded by mutex
  Display* desktop = nullptr;                 // the desktop the runtime took; guarded by mutex
  std::shared_ptr<DisplaySlot> desktop_slot;  // guarded by mutex
  CloseDesktopEntry close = nullptr;          // guarded by mutex
};

DisplayState& State() {
  // Never destroyed: windows may still be shown while the process ends.
  static DisplayState* state = new DisplayState;
  return *state;
}

#if !defined(_WIN32)
void EndDesktopAtExit();
#endif

// Called on the desktop's GUI thread when the host's GUI application that
// the desktop lived in ended: nothing may reach the display any more.
void DesktopWentAway() {
  DisplayState& state = State();
  std::shared_ptr<DisplaySlot> slot;
  {
    std::lock_guard lock(state.mutex);
    if (state.desktop == nullptr) return;
    slot = state.desktop_slot;
    if (state.slot == slot) state.slot = nullptr;
    if (state.choice == Choice::Desktop) {
      state.choice = Choice::NoDesktop;
      state.why = "the program's own GUI application has ended";
    }
  }
  if (slot) slot->Retire();
}

// With the state's lock held.
void ChooseDesktop(DisplayState& state) {
  std::string why;
  const std::optional<detail::DesktopEntries> entries = detail::LoadDesktopLibrary(why);
  Display* desktop = nullptr;
  if (entries) {
    char reason[512] = "";
    desktop = entries->open(&DesktopWentAway, reason, sizeof reason);
    if (desktop == nullptr) why = reason[0] != '\0' ? reason : "no desktop answers";
  }
  if (desktop == nullptr) {
    state.choice = Choice::NoDesktop;
    state.why = why;
    return;
  }
  state.choice = Choice::Desktop;
  state.desktop = desktop;
  state.close = entries->close;
  state.desktop_slot = std::make_shared<DisplaySlot>(*desktop);
  state.slot = state.desktop_slot;
#if !defined(_WIN32)
  // A program that ends without ending the desktop still ends its GUI thread
  // before the libraries' own values go: before any handler of exit() where
  // the main thread ends the process (the libraries the desktop brings make
  // their values as they go, and each one's destructor is registered then,
  // after any handler of ours), and as a handler of exit() where another
  // thread does. (Windows ends every thread before the libraries hear of the
  // end, and a thread cannot be waited for then.)
  detail::SetMainThreadEndHook(&EndDesktopAtExit);
  std::atexit(&EndDesktopAtExit);
#endif
}

std::shared_ptr<DisplaySlot> Current(DisplayState& state) {
  if (state.choice == Choice::NotYet) ChooseDesktop(state);
  return state.slot;
}

}  // namespace

namespace detail {

TakenDesktop TakeDesktop(const char* why) {
  DisplayState& state = State();
  std::lock_guard lock(state.mutex);
  TakenDesktop taken{state.desktop, state.desktop_slot, state.close};
  if (state.desktop == nullptr) return taken;
  state.desktop = nullptr;
  state.desktop_slot = nullptr;
  state.close = nullptr;
  if (state.slot == taken.slot) state.slot = nullptr;
  if (state.choice == Choice::Desktop) {
    state.choice = Choice::NoDesktop;
    state.why = why;
  }
  return taken;
}

void CloseTakenDesktop(const TakenDesktop& taken) {
  if (taken.display == nullptr) return;
  taken.slot->Retire();
  taken.close(taken.display);
}

}  // namespace detail

#if !defined(_WIN32)
namespace {

void EndDesktopAtExit() { detail::CloseTakenDesktop(detail::TakeDesktop("the program is ending")); }

}  // namespace
#endif

namespace detail {

std::shared_ptr<DisplaySlot> DisplayForShowing() {
  DisplayState& state = State();
  std::lock_guard lock(state.mutex);
  return Current(state);
}

}  // namespace detail

void SetDisplay(Display* display) {
  DisplayState& state = State();
  std::shared_ptr<DisplaySlot> old;
  std::shared_ptr<DisplaySlot> desktop;
  {
    std::lock_guard lock(state.mutex);
    state.choice = Choice::Host;
    if (state.slot && &state.slot->Target() == display) return;
    old = std::move(state.slot);
    state.slot = nullptr;
    if (display != nullptr) state.slot = std::make_shared<DisplaySlot>(*display);
    desktop = state.desktop_slot;
  }
  // The desktop's windows keep it until the desktop ends.
  if (old && old != desktop) old->Retire();
}

bool WindowsCanShow() {
  DisplayState& state = State();
  std::string line;
  {
    std::lock_guard lock(state.mutex);
    Current(state);
    if (state.choice != Choice::NoDesktop) return true;
    line = "tavrix: no window can be shown: " + state.why + "\n";
  }
  // One write, so that another thread's line never cuts it.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return false;
}

std::vector<OpenWindow> OpenWindows() {
  std::vector<OpenWindow> open;
  for (const auto& [window, thread] : detail::RegisteredWindows()) open.push_back(OpenWindow{window, thread});
  return open;
}

std::vector<std::shared_ptr<const MessageRequest>> OpenMessageBoxes() { return detail::WaitingMessages(); }

bool PostInput(std::uint64_t window, Input input) {
  const std::optional<ThreadNumber> thread = detail::WindowThread(window);
  if (!thread) return false;
  // Should the window close before its thread takes this, the window's loop
  // drops it as input for a window that is not its own.
  PostInputTo(*thread, window, std::move(input));
  return true;
}

bool AnswerMessage(MessageId id, Button button) {
  const std::optional<ModalTicket> ticket = detail::MessageTicket(id);
  if (!ticket) return false;
  return AnswerModal(*ticket, static_cast<int>(button));
}

}  // namespace runtime
