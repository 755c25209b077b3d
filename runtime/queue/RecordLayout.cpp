/*
 * Checks each field of a layout once, when it is built from a list, and then looks fields up by
 * index or by name, returning pointers into the layout's own list that last no longer than the
 * layout.
 */
#include "runtime/queue/RecordLayout.h"

#include <string>

#include "runtime/base/Fatal.h"
#include "runtime/text/Text.h"

namespace runtime {

namespace {

[[noreturn]] void BadLayout(const FieldInfo& field, const char* why) {
  Fatal("field '" + field.name + "' of a record layout " + why);
}

}  // namespace

RecordLayout::RecordLayout(std::size_t size, std::vector<FieldInfo> fields) : size_(size), fields_(std::move(fields)) {
  for (const FieldInfo& field : fields_) {
    if (field.size == 0 || field.offset > size_ || field.size > size_ - field.offset) {
      BadLayout(field, "does not lie inside the record");
    }
    // Zero stands for the text types, which may have any size that fits.
    const std::size_t number_size = NumberFieldSize(field.type);
    if (number_size != 0 && field.size != number_size) {
      BadLayout(field, "has the wrong size for its type");
    }
  }
}

const FieldInfo* RecordLayout::Field(std::size_t index) const {
  return index < fields_.size() ? &fields_[index] : nullptr;
}

const FieldInfo* RecordLayout::Find(std::string_view name) const {
  const std::string wanted = Upper(name);
  for (const FieldInfo& field : fields_) {
    // Comparing lengths first spares upper-casing names that cannot match.
    if (field.name.size() == wanted.size() && Upper(field.name) == wanted) return &field;
  }
  return nullptr;
}

}  // namespace runtime
