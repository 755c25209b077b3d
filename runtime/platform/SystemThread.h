#pragma once
// The system call behind StartNativeThread(), inside the platform library.
// Kept apart from StartNativeThread() so that a test build of the library can
// put its own StartNativeThread() in front of the same call.

#include <cstddef>

#include "runtime/platform/NativeThread.h"

namespace runtime::platform {

bool StartSystemThread(std::size_t stack_bytes, NativeEntry entry, void* argument);

}  // namespace runtime::platform
