#pragma once
// Values that exist once per thread. Each thread reaches its own copy with one
// lookup; copies are built when a thread starts (or, for a value declared by a
// library loaded later, on the thread's first use) and destroyed, in reverse
// order, when the thread ends. Declare a PerThread<T> at namespace scope; it
// must outlive every thread that uses it.
//
// Get() may be called from any thread and touches only that thread's copy.

#include <cstddef>
#include <memory>

namespace runtime {

namespace detail {
using SlotConstruct = void* (*)();
using SlotDestroy = void (*)(void*);
std::size_t RegisterSlot(SlotConstruct construct, SlotDestroy destroy);
void UnregisterSlot(std::size_t slot);
// The calling thread's copy for `slot`, built on first use.
void* SlotValue(std::size_t slot);
}  // namespace detail

template <class T>
class PerThread {
 public:
  PerThread()
      : slot_(detail::RegisterSlot([]() -> void* { return new T(); },
                                   [](void* value) { delete static_cast<T*>(value); })) {}
  ~PerThread() { detail::UnregisterSlot(slot_); }
  PerThread(const PerThread&) = delete;
  PerThread& operator=(const PerThread&) = delete;

  T& Get() const { return *static_cast<T*>(detail::SlotValue(slot_)); }
  T* operator->() const { return &Get(); }
  T& operator*() const { return Get(); }

 private:
  std::size_t slot_;
};

}  // namespace runtime
