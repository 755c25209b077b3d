#pragma once
// Whether the security database may wait for another process's lock. While
// the suite runs, a statement waits for it (SecurityDatabase.h); from KVB40's
// KILL until its next INIT the suite is ending, and nothing may hold that up:
// a wait under way stops at once and every later one gives up at once, so
// that the write fails and writes nothing. Any thread.

#include <chrono>

#include "siblings/kvb40/Export.h"

namespace kvb40 {

enum class LockWaits { Wait, CutShort };

KVB40_API void SetLockWaits(LockWaits waits);
KVB40_API bool LockWaitsCut();
// Waits `pause`, or less once the waits are cut short; false when they are.
KVB40_API bool PauseForLock(std::chrono::milliseconds pause);

}  // namespace kvb40
