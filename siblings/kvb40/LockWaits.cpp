/*
 * Keeps one process-wide flag under a mutex and wakes pausing threads through a condition variable
 * when it is set.
 */
#include "siblings/kvb40/LockWaits.h"

#include <condition_variable>
#include <mutex>

namespace kvb40 {
namespace {

struct Waits {
  std::mutex mutex;
  std::condition_variable changed;
  bool cut = false;  // guarded by mutex
};

Waits& TheWaits() {
  static Waits waits;
  return waits;
}

}  // namespace

void SetLockWaits(LockWaits waits) {
  Waits& shared = TheWaits();
  {
    std::lock_guard lock(shared.mutex);
    shared.cut = waits == LockWaits::CutShort;
  }
  // Setting Wait wakes sleepers too, but they find cut false and sleep on.
  shared.changed.notify_all();
}

bool LockWaitsCut() {
  Waits& shared = TheWaits();
  std::lock_guard lock(shared.mutex);
  return shared.cut;
}

bool PauseForLock(std::chrono::milliseconds pause) {
  Waits& shared = TheWaits();
  std::unique_lock lock(shared.mutex);
  // The flag is tested before sleeping, so a pause begun after the cut returns false without
  // waiting.
  return !shared.changed.wait_for(lock, pause, [&shared] { return shared.cut; });
}

}  // namespace kvb40
