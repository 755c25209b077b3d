#pragma once
// A map from ids to values that any thread may read and change; each call is
// one whole look-up or change under the map's own lock.

#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace runtime::detail {

template <class Key, class Value>
class LockedMap {
 public:
  void Set(const Key& key, const Value& value) {
    std::lock_guard lock(mutex_);
    map_[key] = value;
  }
  void Erase(const Key& key) {
    std::lock_guard lock(mutex_);
    map_.erase(key);
  }
  std::optional<Value> Find(const Key& key) const {
    std::lock_guard lock(mutex_);
    const auto found = map_.find(key);
    if (found == map_.end()) return std::nullopt;
    return found->second;
  }
  // Every entry, by key.
  std::vector<std::pair<Key, Value>> Entries() const {
    std::lock_guard lock(mutex_);
    return {map_.begin(), map_.end()};
  }

 private:
  mutable std::mutex mutex_;
  std::map<Key, Value> map_;  // guarded by mutex_
};

}  // namespace runtime::detail
