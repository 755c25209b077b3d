#pragma once
// The child side of the 10,000-window benchmark: the program started with
// kWindowsChildFlag followed by "headless" or "ids_only" runs one round and
// prints its figures instead of benchmarking. A count after a slash
// ("headless/1000") opens that many windows instead, for profiling a round
// that is small enough for a tool that runs the threads one at a time.

#include <string_view>

namespace bench {

inline constexpr const char* kWindowsChildFlag = "--tavrix_windows_round=";

int RunWindowsChild(std::string_view kind);

}  // namespace bench
