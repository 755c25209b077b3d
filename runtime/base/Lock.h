#pragma once
// The lock of the runtime's hot paths (the thread registry, the shown
// windows): std::mutex, except on Windows, where it is a slim reader/writer
// lock of the system's, taken exclusively. MinGW's std::mutex goes through
// its POSIX threads library, several times slower than the system's own lock.
// Lockable, for std::lock_guard and std::unique_lock. Any thread.

#if defined(_WIN32)

#include "runtime/base/Export.h"

namespace runtime::detail {

class TAVRT_API Lock {
 public:
  Lock() = default;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  void lock();
  bool try_lock();
  void unlock();

 private:
  void* state_ = nullptr;  // an SRWLOCK, which is one pointer, all zero when free
};

}  // namespace runtime::detail

#else

#include <mutex>

namespace runtime::detail {

using Lock = std::mutex;

}  // namespace runtime::detail

#endif
