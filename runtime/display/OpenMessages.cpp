#include "runtime/display/OpenMessages.h"

#include <atomic>
#include <map>
#include <mutex>

namespace runtime::detail {
namespace {

std::atomic<MessageId> next_message_id{1};

struct OpenMessages {
  std::mutex mutex;
  std::map<MessageId, ModalTicket> tickets;  // guarded by mutex
};

OpenMessages& Open() {
  // Never destroyed: a display may answer while the process ends.
  static OpenMessages* open = new OpenMessages;
  return *open;
}

}  // namespace

MessageId NextMessageId() { return next_message_id.fetch_add(1, std::memory_order_relaxed); }

void OpenMessage(MessageId id, ModalTicket ticket) {
  OpenMessages& open = Open();
  std::lock_guard lock(open.mutex);
  open.tickets[id] = ticket;
}

void CloseMessage(MessageId id) {
  OpenMessages& open = Open();
  std::lock_guard lock(open.mutex);
  open.tickets.erase(id);
}

std::optional<ModalTicket> MessageTicket(MessageId id) {
  OpenMessages& open = Open();
  std::lock_guard lock(open.mutex);
  const auto found = open.tickets.find(id);
  if (found == open.tickets.end()) return std::nullopt;
  return found->second;
}

}  // namespace runtime::detail
