/*
 * Passes Lock's one pointer to the system as an SRWLOCK, in exclusive mode, on Windows only.
 */
#include "runtime/base/Lock.h"

#if defined(_WIN32)

#include <windows.h>

namespace runtime::detail {

static_assert(sizeof(SRWLOCK) == sizeof(void*), "Lock keeps the SRWLOCK in one pointer");

namespace {

SRWLOCK* Srw(void** state) { return reinterpret_cast<SRWLOCK*>(state); }

}  // namespace

// Not recursive: a thread must not lock again while it holds it.
void Lock::lock() { AcquireSRWLockExclusive(Srw(&state_)); }

bool Lock::try_lock() { return TryAcquireSRWLockExclusive(Srw(&state_)) != 0; }

void Lock::unlock() { ReleaseSRWLockExclusive(Srw(&state_)); }

}  // namespace runtime::detail

#endif
