#pragma once

// Queue<Record>: a queue of fixed records with one record buffer, a real
// Record object. See QueueBase for positions, the buffer and Version().
//
// Record must be standard layout and trivially copyable (records are copied
// with memcpy and may be read by another library through its own declaration
// of the layout) and default constructible. A new queue's buffer is a
// value-initialised Record: String fields blank, CString fields and numbers
// zero. Sort and GetByKey take a pointer to a member of one of the field
// types that RecordLayout knows, and compare as CompareField does: texts
// ignoring trailing blanks, numbers by value.
//
// No locking: one thread, unless the owner guards the queue.

#include <type_traits>

#include "runtime/queue/ErrorCode.h"
#include "runtime/queue/QueueBase.h"
#include "runtime/queue/RecordLayout.h"

namespace runtime {

template <class Record>
class Queue : public QueueBase {
  static_assert(std::is_standard_layout_v<Record>, "a queue record must be standard layout");
  static_assert(std::is_trivially_copyable_v<Record>, "a queue record is copied with memcpy");
  static_assert(std::is_default_constructible_v<Record>, "a queue record needs a blank state");

 public:
  // `layout`, when given, describes Record and outlives the queue.
  explicit Queue(const RecordLayout* layout = nullptr) : QueueBase(sizeof(Record), layout) {}

  Record& Buffer() { return buffer_; }
  const Record& Buffer() const { return buffer_; }
  // Back to a value-initialised Record.
  void ClearBuffer() { buffer_ = Record{}; }

  // Stable ascending sort by the member.
  template <RecordFieldType M>
  void Sort(M Record::*member) {
    SortBy(FieldInfoOf("", member));
  }

  // The first record, in the current order, whose member equals the
  // buffer's. Found: it is copied into the buffer and becomes the pointer.
  // Not found: NoRecord, and the buffer is unchanged.
  template <RecordFieldType M>
  ErrorCode GetByKey(M Record::*member) {
    return GetBy(FieldInfoOf("", member));
  }

 private:
  std::byte* BufferObjectBytes() override { return reinterpret_cast<std::byte*>(&buffer_); }

  Record buffer_{};
};

}  // namespace runtime
