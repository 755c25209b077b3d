#pragma once
// The views a desktop display keeps of the windows it shows, one for each
// window, found by window id and listed in the order the windows opened (a
// window that closes leaves its place; one that opens later comes last).
// A View is whatever the display draws a window with. Not thread-safe: the
// GUI thread's.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace runtime {

template <class View>
class ViewsInOrder {
 public:
  View* Find(std::uint64_t window) const {
    const auto found = views_.find(window);
    return found == views_.end() ? nullptr : found->second.get();
  }
  // The window's view; made by `make()` when the window has none yet.
  template <class Make>
  View& FindOrMake(std::uint64_t window, Make&& make) {
    std::unique_ptr<View>& view = views_[window];
    if (!view) {
      view = std::forward<Make>(make)();
      opened_.push_back(window);
    }
    return *view;
  }
  // The window's view leaves the list and goes to the caller; nullptr when
  // the window has none.
  std::unique_ptr<View> Take(std::uint64_t window) {
    const auto found = views_.find(window);
    if (found == views_.end()) return nullptr;
    std::unique_ptr<View> view = std::move(found->second);
    views_.erase(found);
    opened_.erase(std::remove(opened_.begin(), opened_.end(), window), opened_.end());
    return view;
  }
  std::vector<View*> All() const {
    std::vector<View*> views;
    views.reserve(opened_.size());
    for (const std::uint64_t window : opened_) views.push_back(Find(window));
    return views;
  }
  // Every (window id, view) by window id, for range-for.
  auto begin() const { return views_.begin(); }
  auto end() const { return views_.end(); }
  // Destroys every view, the one opened last first.
  void Clear() {
    while (!opened_.empty()) Take(opened_.back());
  }

 private:
  std::map<std::uint64_t, std::unique_ptr<View>> views_;
  std::vector<std::uint64_t> opened_;  // window ids in the order they opened
};

}  // namespace runtime
