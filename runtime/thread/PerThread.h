#pragma once
// Values that exist once per thread. Each thread reaches its own copy with one
// lookup; copies are built when a thread starts (or, for a value declared by a
// library loaded later, on the thread's first use) and destroyed, in reverse
// order of building, when the thread ends. A value declared with
// PerThreadBuild::OnFirstUse is built only by the threads that use it, for
// large values that most threads never touch. Declare a PerThread<T> at
// namespace scope; it must outlive every thread that uses it.
//
// Get() may be called from any thread and touches only that thread's copy.

#include <cstddef>
#include <memory>

#include "runtime/base/Export.h"

namespace runtime {

enum class PerThreadBuild {
  AtThreadStart,  // every thread started from now on builds its copy as it starts
  OnFirstUse,     // a thread builds its copy when it first calls Get()
};

namespace detail {
using SlotConstruct = void* (*)();
using SlotDestroy = void (*)(void*);
TAVRT_API std::size_t RegisterSlot(SlotConstruct construct, SlotDestroy destroy, PerThreadBuild build);
TAVRT_API void UnregisterSlot(std::size_t slot);
// The calling thread's copy for `slot`, built on first use.
TAVRT_API void* SlotValue(std::size_t slot);
}  // namespace detail

template <class T>
class PerThread {
 public:
  explicit PerThread(PerThreadBuild build = PerThreadBuild::AtThreadStart)
      : slot_(detail::RegisterSlot([]() -> void* { return new T(); },
                                   [](void* value) { delete static_cast<T*>(value); }, build)) {}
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
