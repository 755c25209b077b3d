/*
 * Prints the message, bounded by its length since a view needs no terminator, then aborts.
 */
#include "runtime/thread/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace runtime::detail {

void Fatal(std::string_view what) {
  std::fprintf(stderr, "tavrix runtime: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace runtime::detail
