#pragma once
// The message boxes that wait for an answer, by id, so that a display's
// answer from any thread reaches the modal wait of the window's thread.

#include <optional>

#include "runtime/base/Export.h"
#include "runtime/display/MessageBox.h"
#include "runtime/thread/Message.h"

namespace runtime::detail {

TAVRT_API MessageId NextMessageId();
TAVRT_API void OpenMessage(MessageId id, ModalTicket ticket);
TAVRT_API void CloseMessage(MessageId id);
TAVRT_API std::optional<ModalTicket> MessageTicket(MessageId id);

}  // namespace runtime::detail
