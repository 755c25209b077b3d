#pragma once

// A queue of fixed records known only by their size: the part of Queue<Record>
// that does not depend on the record's type. A library that receives a queue
// by reference takes it as QueueBase& and reads the records through its own
// declaration of the same layout (by size and bytes), or through Layout().
//
// Records are kept in order; positions count from 1. There is one record
// buffer, the derived queue's Record object: Get copies a record into it, Put
// copies it back to the position last read, Add appends a copy of it. The
// buffer keeps its contents between operations, so a record composed in it
// keeps, in every field not set, what the buffer held before.
//
// Version() grows on every change of the stored records (Put, PutField, Add, Delete,
// Free, sorting), even when the bytes happen to stay the same, so a display
// can tell whether its rows may have changed. Reading never changes it.
//
// No locking: a queue belongs to one thread, unless its owner guards every
// use of it (the buffer included) with a lock of its own.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/queue/ErrorCode.h"
#include "runtime/queue/FieldInfo.h"
#include "runtime/queue/FieldValue.h"

namespace runtime {

class RecordLayout;

class TAVRT_API QueueBase {
 public:
  virtual ~QueueBase();

  std::size_t RecordSize() const { return record_size_; }
  std::size_t Records() const { return records_.size() / record_size_; }

  // Copies the record at `position` into the buffer and remembers the
  // position. NoRecord for 0 or a position past the end; the buffer and the
  // pointer stay as they were then.
  ErrorCode Get(std::size_t position);
  // Copies the buffer to the position last read (or added). NoRecord when
  // there is none, e.g. after Delete or Free.
  ErrorCode Put();
  // Appends a copy of the buffer; the pointer becomes its position.
  void Add();
  // Removes the record last read (or added); the pointer becomes 0.
  // NoRecord when there is none.
  ErrorCode Delete();
  // Removes every record; the buffer keeps its contents, the pointer is 0.
  void Free();
  // Makes room for `records` records at once, so a queue filled to a known
  // size takes no more memory than it needs. Changes nothing else.
  void Reserve(std::size_t records) { records_.reserve(records * record_size_); }
  // Position of the record last read or added, 0 when none. Sorting keeps it
  // on the same record at its new position.
  std::size_t Pointer() const { return pointer_; }

  // The stored bytes of a record, or nullptr when there is none at that
  // position. Valid until the next change of the queue; the buffer is not
  // touched.
  const std::byte* RecordBytes(std::size_t position) const;
  std::byte* BufferBytes() { return BufferObjectBytes(); }
  const std::byte* BufferBytes() const { return const_cast<QueueBase*>(this)->BufferObjectBytes(); }

  // Writes one field of the stored record at `position` (as WriteField does),
  // leaving the buffer and the pointer alone: for a display's change of one
  // field, such as a person folding a tree branch. NoRecord when there is no
  // such record, NoField when the field does not lie inside the record.
  ErrorCode PutField(std::size_t position, const FieldInfo& field, const FieldValue& value);

  // May be null: a queue need not describe its fields.
  const RecordLayout* Layout() const { return layout_; }
  std::uint64_t Version() const { return version_; }

  // Stable ascending sort by a field of the layout, numbered from 1. NoField
  // when there is no layout or no such field; the queue is unchanged then.
  ErrorCode SortByField(std::size_t field_number);
  // The first record, in the current order, whose field equals the buffer's
  // (as CompareField sees it). Found: copies it into the buffer and sets the
  // pointer. NoRecord when none matches, NoField as for SortByField; the
  // buffer is unchanged then.
  ErrorCode GetByField(std::size_t field_number);

 protected:
  // `layout`, when given, must describe records of `record_size` bytes and
  // outlive the queue.
  QueueBase(std::size_t record_size, const RecordLayout* layout);
  QueueBase(const QueueBase&) = default;
  QueueBase& operator=(const QueueBase&) = default;

  // The queue's work for a field given by its place in the record.
  void SortBy(const FieldInfo& key);
  ErrorCode GetBy(const FieldInfo& key);

 private:
  // The derived queue's buffer: record_size_ bytes.
  virtual std::byte* BufferObjectBytes() = 0;

  const FieldInfo* LayoutField(std::size_t field_number) const;
  std::byte* Slot(std::size_t position) { return records_.data() + (position - 1) * record_size_; }
  const std::byte* Slot(std::size_t position) const { return records_.data() + (position - 1) * record_size_; }

  std::size_t record_size_;
  const RecordLayout* layout_;
  std::vector<std::byte> records_;  // Records() records of record_size_ bytes, back to back
  std::size_t pointer_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace runtime
