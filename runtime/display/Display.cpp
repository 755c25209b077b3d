#include "runtime/display/Display.h"

#include <atomic>

#include "runtime/display/OpenMessages.h"
#include "runtime/display/WindowThreads.h"
#include "runtime/thread/Message.h"

namespace runtime {
namespace {

std::atomic<Display*> current_display{nullptr};

}  // namespace

void SetDisplay(Display* display) { current_display.store(display, std::memory_order_release); }

Display* CurrentDisplay() { return current_display.load(std::memory_order_acquire); }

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
