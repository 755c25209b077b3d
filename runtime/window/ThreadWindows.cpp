#include "runtime/window/ThreadWindows.h"

namespace runtime::detail {

std::vector<Window*>& ThreadWindows() {
  thread_local std::vector<Window*> windows;
  return windows;
}

}  // namespace runtime::detail
