/*
 * Stores records back to back in one byte vector and moves them to and from the derived queue's
 * buffer with memcpy. The pointer links the calls: Get and Add set it, Put and Delete act on it,
 * and Delete and Free reset it to 0. Calls that take a field number resolve it through the layout,
 * then share SortBy and GetBy with the typed queue. Changes to the stored records raise the
 * version, which reads leave alone.
 */
#include "runtime/queue/QueueBase.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

#include "runtime/base/Fatal.h"
#include "runtime/queue/FieldValue.h"
#include "runtime/queue/RecordLayout.h"

namespace runtime {

QueueBase::QueueBase(std::size_t record_size, const RecordLayout* layout) : record_size_(record_size), layout_(layout) {
  if (layout_ != nullptr && layout_->Size() != record_size_) {
    // Every reader of the queue would trust the layout and read the wrong bytes.
    Fatal("a queue of " + std::to_string(record_size_) + "-byte records was given a layout of " +
          std::to_string(layout_->Size()) + " bytes");
  }
}

QueueBase::~QueueBase() = default;

ErrorCode QueueBase::Get(std::size_t position) {
  if (position == 0 || position > Records()) return ErrorCode::NoRecord;
  std::memcpy(BufferBytes(), Slot(position), record_size_);
  pointer_ = position;
  return ErrorCode::None;
}

ErrorCode QueueBase::Put() {
  if (pointer_ == 0) return ErrorCode::NoRecord;
  std::memcpy(Slot(pointer_), BufferBytes(), record_size_);
  ++version_;
  return ErrorCode::None;
}

void QueueBase::Add() {
  const std::byte* buffer = BufferBytes();
  records_.insert(records_.end(), buffer, buffer + record_size_);
  pointer_ = Records();
  ++version_;
}

ErrorCode QueueBase::Delete() {
  if (pointer_ == 0) return ErrorCode::NoRecord;
  // Position 3 of 16-byte records covers bytes 32 to 47; the records after it move down by one
  // position.
  const auto first = records_.begin() + static_cast<std::ptrdiff_t>((pointer_ - 1) * record_size_);
  records_.erase(first, first + static_cast<std::ptrdiff_t>(record_size_));
  pointer_ = 0;
  ++version_;
  return ErrorCode::None;
}

void QueueBase::Free() {
  records_.clear();
  pointer_ = 0;
  ++version_;
}

const std::byte* QueueBase::RecordBytes(std::size_t position) const {
  if (position == 0 || position > Records()) return nullptr;
  return Slot(position);
}

ErrorCode QueueBase::PutField(std::size_t position, const FieldInfo& field, const FieldValue& value) {
  if (position == 0 || position > Records()) return ErrorCode::NoRecord;
  // Subtracting instead of adding offset and size avoids overflow: in a 16-byte record, offset 12
  // with size 8 fails because 8 > 4.
  if (field.offset > record_size_ || field.size > record_size_ - field.offset) return ErrorCode::NoField;
  WriteField(Slot(position), field, value);
  ++version_;
  return ErrorCode::None;
}

const FieldInfo* QueueBase::LayoutField(std::size_t field_number) const {
  if (layout_ == nullptr || field_number == 0) return nullptr;
  return layout_->Field(field_number - 1);
}

ErrorCode QueueBase::SortByField(std::size_t field_number) {
  const FieldInfo* field = LayoutField(field_number);
  if (field == nullptr) return ErrorCode::NoField;
  SortBy(*field);
  return ErrorCode::None;
}

ErrorCode QueueBase::GetByField(std::size_t field_number) {
  const FieldInfo* field = LayoutField(field_number);
  if (field == nullptr) return ErrorCode::NoField;
  return GetBy(*field);
}

// Indexes are sorted first, not the records, whose size is known only at run time. The key must
// lie inside the record.
void QueueBase::SortBy(const FieldInfo& key) {
  const std::size_t count = Records();
  std::vector<std::size_t> order(count);  // 0-based indexes of the records, in their new order
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return CompareField(Slot(a + 1), Slot(b + 1), key) < 0; });

  std::vector<std::byte> sorted(records_.size());
  // With keys C, A, B the order is 1, 2, 0, and a pointer at 1 (C) becomes 3. A pointer of 0
  // matches nothing, since order[i] + 1 starts at 1, and so stays 0.
  std::size_t new_pointer = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(sorted.data() + i * record_size_, Slot(order[i] + 1), record_size_);
    if (order[i] + 1 == pointer_) new_pointer = i + 1;
  }
  records_ = std::move(sorted);
  pointer_ = new_pointer;
  ++version_;
}

ErrorCode QueueBase::GetBy(const FieldInfo& key) {
  const std::byte* buffer = BufferBytes();
  for (std::size_t position = 1; position <= Records(); ++position) {
    // Get overwrites the buffer, and with it the key being looked for, so the scan ends at the
    // first match.
    if (CompareField(Slot(position), buffer, key) == 0) return Get(position);
  }
  return ErrorCode::NoRecord;
}

}  // namespace runtime
