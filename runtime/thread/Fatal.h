#pragma once
// Stops the process loudly when the runtime finds a broken invariant: a
// programmer error that must not be papered over (a thread state machine
// driven wrongly, a modal ticket waited on by the wrong thread).

#include <string_view>

namespace runtime::detail {

[[noreturn]] void Fatal(std::string_view what);

}  // namespace runtime::detail
