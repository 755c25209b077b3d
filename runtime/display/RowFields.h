#pragma once
// The fields of the record behind a list row, decoded only when a reader asks
// for one. A row holds a copy of its record's bytes, taken when the row was
// built, and a copy of the queue's layout; both are shared with the other rows
// of that build and never change afterwards. So a RowFields may be copied,
// kept after its window closed (or its module was unloaded) and read on any
// number of threads at once. Later changes of the queue do not reach it.
//
//   for (const auto& [name, value] : row.fields) ...
//   std::optional<FieldValue> key = row.fields.Find("PROCEDIMIENTO");

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/queue/FieldValue.h"
#include "runtime/queue/RecordLayout.h"

namespace runtime {

class TAVRT_API RowFields {
 public:
  // The records of one build of a list's rows, back to back, and the layout
  // they are read through. Made once by the list's owner thread, then only read.
  struct TAVRT_API Records {
    std::shared_ptr<const RecordLayout> layout;
    std::size_t record_size = 0;
    std::vector<std::byte> bytes;  // record_size bytes per row, in row order

    std::size_t Count() const { return record_size == 0 ? 0 : bytes.size() / record_size; }
    const std::byte* Record(std::size_t index) const { return bytes.data() + index * record_size; }
  };

  // A field's name (valid while any copy of this RowFields lives) and value.
  using Field = std::pair<std::string_view, FieldValue>;

  class TAVRT_API Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Field;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Field;

    Iterator() = default;
    Iterator(const RowFields* fields, std::size_t index) : fields_(fields), index_(index) {}
    Field operator*() const { return {fields_->Name(index_), fields_->Value(index_)}; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const RowFields* fields_ = nullptr;
    std::size_t index_ = 0;
  };

  // A row without a record (or whose queue has no layout): no fields.
  RowFields() = default;
  // The record at `index` of `records`.
  RowFields(std::shared_ptr<const Records> records, std::size_t index);

  std::size_t Size() const;
  bool Empty() const { return Size() == 0; }
  // The name and value of the field at `index`, in the layout's order; the
  // index must be below Size(). Values read as ReadField reads them: a text
  // field with its padding, integers as int64, REAL as double.
  std::string_view Name(std::size_t index) const;
  FieldValue Value(std::size_t index) const;
  // The first field with exactly this name; nullopt when there is none.
  std::optional<FieldValue> Find(std::string_view name) const;

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, Size()); }

 private:
  std::shared_ptr<const Records> records_;
  std::size_t index_ = 0;
};

}  // namespace runtime
