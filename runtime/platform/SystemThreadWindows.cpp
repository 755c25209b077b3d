#include <windows.h>

#include <process.h>

#include <cstdint>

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

}  // namespace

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
  CloseHandle(reinterpret_cast<HANDLE>(thread));
  return true;
}

}  // namespace runtime::platform
