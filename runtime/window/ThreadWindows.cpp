#include "runtime/window/ThreadWindows.h"

#if defined(_WIN32)
#include "runtime/thread/PerThread.h"
#endif

namespace runtime::detail {

#if defined(_WIN32)

// The compiler's thread_local is emulated on Windows, and an emulated object
// with a destructor may be destroyed after its storage was freed at the
// thread's end (see ThreadContext.cpp); the runtime's own per-thread values
// end in order with the thread.
namespace {
PerThread<std::vector<Window*>> windows(PerThreadBuild::OnFirstUse);
}  // namespace

std::vector<Window*>& ThreadWindows() { return windows.Get(); }

#else

std::vector<Window*>& ThreadWindows() {
  thread_local std::vector<Window*> windows;
  return windows;
}

#endif

}  // namespace runtime::detail
