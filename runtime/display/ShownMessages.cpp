/*
 * Keeps the open message boxes in three maps that must change together under the one lock. Each
 * new id gets a growing order number; the box is then held under that number both in the list of
 * all boxes and in its window's own map, so both iterate oldest first.
 */
#include "runtime/display/ShownMessages.h"

#include <utility>

namespace runtime {

void ShownMessages::Open(std::shared_ptr<const MessageRequest> request) {
  std::shared_ptr<const MessageRequest> dropped;  // freed after the lock
  std::lock_guard lock(mutex_);
  // An id already open yields its old order, and the counter stays put.
  const auto [found, added] = orders_.try_emplace(request->id, next_order_);
  if (added) ++next_order_;
  const std::uint64_t order = found->second;
  std::shared_ptr<const MessageRequest>& box = boxes_[order];
  // A reopened box may name another window; without this its old entry would linger there.
  if (box != nullptr && box->window != request->window) {
    const auto old = over_.find(box->window);
    old->second.erase(order);
    if (old->second.empty()) over_.erase(old);
  }
  over_[request->window][order] = request;
  dropped = std::exchange(box, std::move(request));
}

void ShownMessages::Close(MessageId id) {
  std::shared_ptr<const MessageRequest> dropped;  // freed after the lock
  std::lock_guard lock(mutex_);
  const auto order = orders_.find(id);
  if (order == orders_.end()) return;
  // Needs no check, as an id with an order has a box too.
  const auto box = boxes_.find(order->second);
  dropped = std::move(box->second);
  const auto over = over_.find(dropped->window);
  over->second.erase(order->second);
  if (over->second.empty()) over_.erase(over);
  boxes_.erase(box);
  orders_.erase(order);
}

std::shared_ptr<const MessageRequest> ShownMessages::Find(MessageId id) const {
  std::lock_guard lock(mutex_);
  const auto order = orders_.find(id);
  return order == orders_.end() ? nullptr : boxes_.at(order->second);
}

std::shared_ptr<const MessageRequest> ShownMessages::Over(std::uint64_t window) const {
  std::lock_guard lock(mutex_);
  const auto over = over_.find(window);
  // Windows left without boxes are erased, so begin() exists here.
  return over == over_.end() ? nullptr : over->second.begin()->second;
}

std::vector<std::shared_ptr<const MessageRequest>> ShownMessages::All() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<const MessageRequest>> all;
  all.reserve(boxes_.size());
  for (const auto& [order, request] : boxes_) all.push_back(request);
  return all;
}

}  // namespace runtime
