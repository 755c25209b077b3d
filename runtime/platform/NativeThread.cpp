/*
 * Passes a thread request on to StartSystemThread and returns its result unchanged.
 */
#include "runtime/platform/NativeThread.h"

#include "runtime/platform/SystemThread.h"

namespace runtime::platform {

bool StartNativeThread(std::size_t stack_bytes, NativeEntry entry, void* argument) {
  return StartSystemThread(stack_bytes, entry, argument);
}

}  // namespace runtime::platform
