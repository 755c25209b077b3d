#pragma once
// The message boxes that wait for an answer, by id, so that a display's
// answer from any thread reaches the modal wait of the window's thread, and a
// host's end finds every box still waiting.

#include <memory>
#include <optional>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/display/MessageBox.h"
#include "runtime/thread/Message.h"

namespace runtime::detail {

TAVRT_API MessageId NextMessageId();
TAVRT_API void OpenMessage(std::shared_ptr<const MessageRequest> request, ModalTicket ticket);
TAVRT_API void CloseMessage(MessageId id);
TAVRT_API std::optional<ModalTicket> MessageTicket(MessageId id);
// Every box that waits, oldest first.
TAVRT_API std::vector<std::shared_ptr<const MessageRequest>> WaitingMessages();

}  // namespace runtime::detail
