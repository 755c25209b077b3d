#pragma once
// The message boxes that wait for an answer, by id, so that a display's
// answer from any thread reaches the modal wait of the window's thread.

#include <optional>

#include "runtime/display/MessageBox.h"
#include "runtime/thread/Message.h"

namespace runtime::detail {

MessageId NextMessageId();
void OpenMessage(MessageId id, ModalTicket ticket);
void CloseMessage(MessageId id);
std::optional<ModalTicket> MessageTicket(MessageId id);

}  // namespace runtime::detail
