/*
 * Keeps the modal ticket of each waiting message box in one process-wide locked map, created on
 * first use, so that an answer can look it up by id.
 */
#include "runtime/display/OpenMessages.h"

#include "runtime/thread/LockedMap.h"

#include <atomic>

namespace runtime::detail {
namespace {

std::atomic<MessageId> next_message_id{1};

using OpenMessages = LockedMap<MessageId, ModalTicket>;

OpenMessages& Open() {
  // Never destroyed: a display may answer while the process ends.
  static OpenMessages* open = new OpenMessages;
  return *open;
}

}  // namespace

// Relaxed order is enough: ids need only be distinct, and the counter orders no other data.
MessageId NextMessageId() { return next_message_id.fetch_add(1, std::memory_order_relaxed); }

void OpenMessage(MessageId id, ModalTicket ticket) { Open().Set(id, ticket); }

void CloseMessage(MessageId id) { Open().Erase(id); }

std::optional<ModalTicket> MessageTicket(MessageId id) { return Open().Find(id); }

}  // namespace runtime::detail
