#pragma once
// A copy of a queue's stored records, taken for the rows of a window's lists:
// every list bound to the same queue reads the one copy, and a new one is
// taken only after the queue's Version() moved. The copy carries a copy of the
// queue's layout, so rows built from it outlive the module that declared the
// layout.
//
// Call on the queue's owner thread; a copy once given is immutable and may be
// read on any thread.

#include <cstdint>
#include <memory>

#include "runtime/base/Export.h"
#include "runtime/display/RowFields.h"
#include "runtime/queue/QueueBase.h"

namespace runtime {

class TAVRT_API QueueCopy {
 public:
  explicit QueueCopy(const QueueBase& queue) : queue_(&queue) {}

  const QueueBase* Queue() const { return queue_; }
  // The records as they are now; null when the queue has no layout to read
  // them by.
  std::shared_ptr<const RowFields::Records> Records();

 private:
  const QueueBase* queue_;
  std::uint64_t version_ = 0;
  bool taken_ = false;
  std::shared_ptr<const RowFields::Records> records_;
  // The queue's layout that layout_ copies; copied again only when the queue
  // has another.
  const RecordLayout* layout_source_ = nullptr;
  std::shared_ptr<const RecordLayout> layout_;
};

}  // namespace runtime
