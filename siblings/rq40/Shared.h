#pragma once
// A process-wide value that every thread reads and writes. Access is
// serialised inside, so callers read and write it like a plain variable:
//   rq40::KVB.PROCESO = "TavRIX:TreeApp";
//   runtime::String<25> saved = rq40::KVB.PROCESO;
// Each read or write is one whole copy under the value's own lock; nothing
// spans two accesses (the registry has its own lock for that, Registry.h).

#include <mutex>
#include <utility>

namespace rq40 {

template <class T>
class Shared {
 public:
  Shared() = default;
  explicit Shared(T value) : value_(std::move(value)) {}
  Shared(const Shared&) = delete;

  template <class U>
  Shared& operator=(U&& value) {
    T converted(std::forward<U>(value));
    std::lock_guard lock(mutex_);
    value_ = std::move(converted);
    return *this;
  }
  Shared& operator=(const Shared& other) { return *this = other.Get(); }

  T Get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  operator T() const { return Get(); }

 private:
  mutable std::mutex mutex_;
  T value_{};  // guarded by mutex_
};

}  // namespace rq40
