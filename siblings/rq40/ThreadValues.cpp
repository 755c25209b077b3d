// The per-thread values GLOBALREQUEST, GLOBALRESPONSE and VCRREQUEST. Each
// thread's copies live in one slot of the runtime's per-thread storage. A
// directory, thread number -> slot, lets another thread read them
// (ValuesOf): a slot enters it when it is built and leaves it when it is
// destroyed, both under the directory's lock, and the values are atomics, so
// a reader never races the owner.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "runtime/thread/PerThread.h"
#include "siblings/rq40/Rq40.h"

namespace rq40 {
namespace {

struct ThreadSlot;

struct Directory {
  std::mutex mutex;
  std::map<runtime::ThreadNumber, ThreadSlot*> slots;  // guarded by mutex
};

// Before the per-thread storage, so that it outlives every slot.
Directory directory;

constexpr int kByteValues = 2;  // GLOBALREQUEST, GLOBALRESPONSE
constexpr int kLongValues = 1;  // VCRREQUEST

struct ThreadSlot {
  ThreadSlot() : thread(runtime::ThisThread()) {
    std::lock_guard lock(directory.mutex);
    directory.slots[thread] = this;
  }
  ~ThreadSlot() {
    std::lock_guard lock(directory.mutex);
    auto found = directory.slots.find(thread);
    if (found != directory.slots.end() && found->second == this) directory.slots.erase(found);
  }
  ThreadSlot(const ThreadSlot&) = delete;
  ThreadSlot& operator=(const ThreadSlot&) = delete;

  const runtime::ThreadNumber thread;
  std::atomic<std::uint8_t> bytes[kByteValues] = {};
  std::atomic<std::int32_t> longs[kLongValues] = {};
};

runtime::PerThread<ThreadSlot> slots;

template <class T>
std::atomic<T>& Storage(ThreadSlot& slot, int which);
template <>
std::atomic<std::uint8_t>& Storage<std::uint8_t>(ThreadSlot& slot, int which) {
  return slot.bytes[which];
}
template <>
std::atomic<std::int32_t>& Storage<std::int32_t>(ThreadSlot& slot, int which) {
  return slot.longs[which];
}

}  // namespace

template <class T>
PerThreadValue<T>& PerThreadValue<T>::operator=(T value) {
  Storage<T>(slots.Get(), which_).store(value);
  return *this;
}

template <class T>
PerThreadValue<T>::operator T() const {
  return Storage<T>(slots.Get(), which_).load();
}

template <class T>
std::atomic<T>& PerThreadValue<T>::ThisThreadsAtomic() const {
  return Storage<T>(slots.Get(), which_);
}

template class PerThreadValue<std::uint8_t>;
template class PerThreadValue<std::int32_t>;

PerThreadValue<std::uint8_t> GLOBALREQUEST(0);
PerThreadValue<std::uint8_t> GLOBALRESPONSE(1);
PerThreadValue<std::int32_t> VCRREQUEST(0);

std::optional<ThreadValues> ValuesOf(runtime::ThreadNumber thread) {
  std::lock_guard lock(directory.mutex);
  auto found = directory.slots.find(thread);
  if (found == directory.slots.end()) return std::nullopt;
  ThreadSlot& slot = *found->second;
  ThreadValues values;
  values.GLOBALREQUEST = slot.bytes[0].load();
  values.GLOBALRESPONSE = slot.bytes[1].load();
  values.VCRREQUEST = slot.longs[0].load();
  return values;
}

}  // namespace rq40
