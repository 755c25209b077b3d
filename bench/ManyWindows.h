#pragma once
// The child side of the 10,000-window benchmark: the program started with
// kWindowsChildFlag followed by "headless" or "ids_only" runs one round and
// prints its figures instead of benchmarking.

#include <string_view>

namespace bench {

inline constexpr const char* kWindowsChildFlag = "--tavrix_windows_round=";

int RunWindowsChild(std::string_view kind);

}  // namespace bench
