#pragma once
// The one place that asks the operating system for a thread. Everything else
// in the runtime is portable C++.

#include <cstddef>

namespace runtime::detail {

using NativeEntry = void (*)(void* argument);

// Runs entry(argument) on a new detached OS thread whose stack holds at least
// `stack_bytes`. False when the system refused; entry then never runs.
bool StartNativeThread(std::size_t stack_bytes, NativeEntry entry, void* argument);

}  // namespace runtime::detail
