#include <windows.h>

#include <process.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "runtime/platform/SystemThread.h"

namespace runtime::platform {

namespace {

struct NativeStart {
  NativeEntry entry;
  void* argument;
};

unsigned __stdcall Trampoline(void* raw) {
  NativeStart start = *static_cast<NativeStart*>(raw);
  delete static_cast<NativeStart*>(raw);
  start.entry(start.argument);
  return 0;
}

// Windows reserves a thread's stack in whole allocation units (64 KiB), the
// guard pages at its end included; the request is for usable bytes, so the
// guard's room comes on top before rounding. Zero is returned when the size
// cannot be had at all.
std::size_t ReservedStack(std::size_t bytes) {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const std::size_t unit = system.dwAllocationGranularity > 0 ? system.dwAllocationGranularity : 64 * 1024;
  const std::size_t guard = 3 * static_cast<std::size_t>(system.dwPageSize > 0 ? system.dwPageSize : 4096);
  if (bytes > MAXDWORD - guard - unit) return 0;
  return (bytes + guard + unit - 1) / unit * unit;
}

// The threads started and not yet seen gone, by their handles; a handle is
// closed once its thread is seen gone.
std::mutex started_lock;
std::vector<HANDLE> started;  // guarded by started_lock

// Closes the handles of the threads that are gone; started_lock held.
void ForgetGone() {
  std::erase_if(started, [](HANDLE thread) {
    if (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) return false;
    CloseHandle(thread);
    return true;
  });
}

}  // namespace

bool WaitNativeThreadsGone(std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    std::vector<HANDLE> waited;
    {
      std::lock_guard<std::mutex> guard(started_lock);
      ForgetGone();
      for (HANDLE thread : started) {
        if (GetThreadId(thread) != GetCurrentThreadId()) waited.push_back(thread);
      }
      if (waited.empty()) return true;
      // Waited on outside the lock, so that starts go on meanwhile; kept
      // open for the wait by duplicates of its own.
      for (HANDLE& thread : waited) {
        HANDLE copy = nullptr;
        DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0);
        thread = copy;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    bool all_gone = left.count() > 0;
    for (HANDLE thread : waited) {
      if (thread == nullptr) continue;
      const auto now_left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (all_gone &&
          WaitForSingleObject(thread, static_cast<DWORD>(std::max<long long>(now_left.count(), 0))) != WAIT_OBJECT_0) {
        all_gone = false;
      }
      CloseHandle(thread);
    }
    if (!all_gone) return false;
  }
}

bool StartSystemThread(std::size_t stack_bytes, NativeEntry entry, void* argument) {
  const std::size_t reserve = ReservedStack(stack_bytes);
  if (reserve == 0) return false;
  auto* start = new NativeStart{entry, argument};
  // The size is the reservation, not the first commit: without the flag
  // Windows would reserve its default (a megabyte or more) for every thread.
  // _beginthreadex rather than CreateThread, so that the C library knows the
  // thread and frees what it keeps for it when it ends.
  const std::uintptr_t thread = _beginthreadex(nullptr, static_cast<unsigned>(reserve), &Trampoline, start,
                                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == 0) {
    delete start;
    return false;
  }
  std::lock_guard<std::mutex> guard(started_lock);
  ForgetGone();
  started.push_back(reinterpret_cast<HANDLE>(thread));
  return true;
}

}  // namespace runtime::platform
