/*
 * Packs a queue's records end to end into one block and hands out that same block until the
 * queue's version moves.
 */
#include "runtime/window/QueueCopy.h"

#include <cstring>

#include "runtime/queue/RecordLayout.h"

namespace runtime {

std::shared_ptr<const RowFields::Records> QueueCopy::Records() {
  // version_ starts at 0, which a queue's own version could equal, so taken_ marks whether a copy
  // was made at all.
  if (taken_ && version_ == queue_->Version()) return records_;
  taken_ = true;
  version_ = queue_->Version();
  if (queue_->Layout() != layout_source_) {
    layout_source_ = queue_->Layout();
    layout_ = layout_source_ == nullptr ? nullptr : std::make_shared<const RecordLayout>(*layout_source_);
  }
  if (layout_ == nullptr) {
    records_.reset();
    return records_;
  }
  auto records = std::make_shared<RowFields::Records>();
  records->layout = layout_;
  records->record_size = queue_->RecordSize();
  const std::size_t count = queue_->Records();
  records->bytes.reserve(count * records->record_size);
  // Positions count from 1: with 8-byte records, position 3 lands at offset 16.
  for (std::size_t position = 1; position <= count; ++position) {
    const std::byte* record = queue_->RecordBytes(position);
    records->bytes.insert(records->bytes.end(), record, record + records->record_size);
  }
  records_ = std::move(records);
  return records_;
}

}  // namespace runtime
