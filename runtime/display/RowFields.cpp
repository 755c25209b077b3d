#include "runtime/display/RowFields.h"

namespace runtime {

RowFields::RowFields(std::shared_ptr<const Records> records, std::size_t index)
    : records_(std::move(records)), index_(index) {
  // A row outside its records, or records without a layout that fits them,
  // have no fields to show; dropping them here keeps every reader's check to
  // Size().
  if (records_ != nullptr && (records_->layout == nullptr || index_ >= records_->Count() ||
                              records_->layout->Size() > records_->record_size)) {
    records_.reset();
    index_ = 0;
  }
}

std::size_t RowFields::Size() const { return records_ == nullptr ? 0 : records_->layout->FieldCount(); }

std::string_view RowFields::Name(std::size_t index) const { return records_->layout->Fields()[index].name; }

FieldValue RowFields::Value(std::size_t index) const {
  return ReadField(records_->Record(index_), records_->layout->Fields()[index]);
}

std::optional<FieldValue> RowFields::Find(std::string_view name) const {
  for (std::size_t index = 0; index < Size(); ++index) {
    if (Name(index) == name) return Value(index);
  }
  return std::nullopt;
}

}  // namespace runtime
