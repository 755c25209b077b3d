/*
 * Keeps one process-wide table, under one mutex, from a message id to its request and the ticket
 * of its modal wait. A box stays in it from OpenMessage until CloseMessage; looking up its ticket
 * does not remove it.
 */
#include "runtime/display/OpenMessages.h"

#include <atomic>
#include <map>
#include <mutex>

namespace runtime::detail {
namespace {

std::atomic<MessageId> next_message_id{1};

struct Waiting {
  std::shared_ptr<const MessageRequest> request;
  ModalTicket ticket;
};

struct OpenBoxes {
  std::mutex mutex;
  std::map<MessageId, Waiting> boxes;  // ids grow, so oldest first; guarded by mutex
};

OpenBoxes& Open() {
  // Never destroyed: a display may answer while the process ends.
  static OpenBoxes* open = new OpenBoxes;
  return *open;
}

}  // namespace

// Relaxed order is enough, since the atomic add alone makes the ids distinct.
MessageId NextMessageId() { return next_message_id.fetch_add(1, std::memory_order_relaxed); }

void OpenMessage(std::shared_ptr<const MessageRequest> request, ModalTicket ticket) {
  OpenBoxes& open = Open();
  // Read before the request is moved into the table.
  const MessageId id = request->id;
  std::lock_guard lock(open.mutex);
  open.boxes[id] = Waiting{std::move(request), ticket};
}

void CloseMessage(MessageId id) {
  OpenBoxes& open = Open();
  std::shared_ptr<const MessageRequest> gone;  // freed after the lock is let go
  // Must stay declared after `gone`: locals are destroyed in reverse, so the lock goes first. An
  // unknown id changes nothing.
  std::lock_guard lock(open.mutex);
  if (auto found = open.boxes.find(id); found != open.boxes.end()) {
    gone = std::move(found->second.request);
    open.boxes.erase(found);
  }
}

std::optional<ModalTicket> MessageTicket(MessageId id) {
  OpenBoxes& open = Open();
  std::lock_guard lock(open.mutex);
  const auto found = open.boxes.find(id);
  if (found == open.boxes.end()) return std::nullopt;
  // A copy, so the box may already be closed when the caller uses it.
  return found->second.ticket;
}

std::vector<std::shared_ptr<const MessageRequest>> WaitingMessages() {
  OpenBoxes& open = Open();
  std::vector<std::shared_ptr<const MessageRequest>> requests;
  std::lock_guard lock(open.mutex);
  requests.reserve(open.boxes.size());
  // Shared pointers keep these requests alive even if their boxes close after the lock is
  // released.
  for (const auto& [id, waiting] : open.boxes) requests.push_back(waiting.request);
  return requests;
}

}  // namespace runtime::detail
