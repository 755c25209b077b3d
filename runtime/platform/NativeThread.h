#pragma once
// The platform library (libtavos): the one place that asks the operating
// system for a thread. Everything else in the runtime is portable C++.
//
// Its interface is kept this small so that a test build of the library, of
// the same name and built from the same source, can stand in for it: a
// program whose own library folder holds that build first loads it in place
// of this one, and the runtime then uses it without knowing (see
// tests/support/).

#include <chrono>
#include <cstddef>

#include "runtime/platform/PlatformExport.h"

namespace runtime::platform {

using NativeEntry = void (*)(void* argument);

// Runs entry(argument) on a new detached OS thread whose stack holds at least
// `stack_bytes`. False when the system refused; entry then never runs. Any
// thread.
TAVOS_EXPORT bool StartNativeThread(std::size_t stack_bytes, NativeEntry entry, void* argument);

// Waits until every thread started here, but the caller, has left the
// system, not only its entry: true once none is left, false at the deadline.
// A thread still runs for a moment after its entry returned, and Wine may
// crash when the process ends in that moment. Linux has nothing to wait for
// (it ends such a thread with the process), so it returns true at once. Any
// thread.
TAVOS_EXPORT bool WaitNativeThreadsGone(std::chrono::milliseconds deadline);

}  // namespace runtime::platform
