#pragma once
// The message boxes a display shows, oldest first, found by id and by the
// window they stand over. Any thread may call any member; each call is one
// whole look-up or change under one lock (boxes are few and seldom change).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/display/MessageBox.h"

namespace runtime {

class TAVRT_API ShownMessages {
 public:
  // A box that is open already keeps its place.
  void Open(std::shared_ptr<const MessageRequest> request);
  void Close(MessageId id);

  std::shared_ptr<const MessageRequest> Find(MessageId id) const;  // nullptr when not open
  // The oldest box open over `window` (0: the boxes over no window).
  std::shared_ptr<const MessageRequest> Over(std::uint64_t window) const;
  std::vector<std::shared_ptr<const MessageRequest>> All() const;  // oldest first

 private:
  mutable std::mutex mutex_;
  std::uint64_t next_order_ = 1;                                          // guarded by mutex_
  std::map<std::uint64_t, std::shared_ptr<const MessageRequest>> boxes_;  // by order; guarded by mutex_
  std::unordered_map<MessageId, std::uint64_t> orders_;                   // guarded by mutex_
  // Each window's boxes, by order; guarded by mutex_.
  std::unordered_map<std::uint64_t, std::map<std::uint64_t, std::shared_ptr<const MessageRequest>>> over_;
};

}  // namespace runtime
