#pragma once

// The layout of a fixed record: its size and its fields in order, with name,
// offset, size and type. It lets code that holds a queue only as QueueBase
// (another library, a display) find and read fields by name or number.
//
// Built from the record's own struct, so the offsets are the compiler's:
//
//   const RecordLayout layout = RecordLayout::Of<Entry>({
//       Field("TEXTO", &Entry::TEXTO),
//       Field("NIVEL", &Entry::NIVEL),
//   });
//
// The field's type follows from the member's: String<N> Text, CString<N>
// CText, std::uint8_t Byte, std::int16_t Short, std::uint16_t UShort,
// std::int32_t Long, std::uint32_t ULong, double Real. A layout is immutable
// once built and may be read from any thread.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/queue/FieldInfo.h"
#include "runtime/queue/FieldValue.h"
#include "runtime/queue/MemberOffset.h"
#include "runtime/text/String.h"

namespace runtime {

template <class M>
struct FieldTypeOf;
template <std::size_t N>
struct FieldTypeOf<String<N>> : std::integral_constant<FieldType, FieldType::Text> {};
template <std::size_t N>
struct FieldTypeOf<CString<N>> : std::integral_constant<FieldType, FieldType::CText> {};
template <>
struct FieldTypeOf<std::uint8_t> : std::integral_constant<FieldType, FieldType::Byte> {};
template <>
struct FieldTypeOf<std::int16_t> : std::integral_constant<FieldType, FieldType::Short> {};
template <>
struct FieldTypeOf<std::uint16_t> : std::integral_constant<FieldType, FieldType::UShort> {};
template <>
struct FieldTypeOf<std::int32_t> : std::integral_constant<FieldType, FieldType::Long> {};
template <>
struct FieldTypeOf<std::uint32_t> : std::integral_constant<FieldType, FieldType::ULong> {};
template <>
struct FieldTypeOf<double> : std::integral_constant<FieldType, FieldType::Real> {};

template <class M>
concept RecordFieldType = requires {
  FieldTypeOf<M>::value;
};

// A field of the record R, as Field() makes it for RecordLayout::Of<R>.
template <class R>
struct RecordField {
  FieldInfo info;
};

// The FieldInfo of a member, its type deduced.
template <class R, RecordFieldType M>
FieldInfo FieldInfoOf(std::string_view name, M R::*member) {
  return FieldInfo{std::string(name), MemberOffset(member), sizeof(M), FieldTypeOf<M>::value};
}

template <class R, RecordFieldType M>
RecordField<R> Field(std::string_view name, M R::*member) {
  return RecordField<R>{FieldInfoOf(name, member)};
}

class TAVRT_API RecordLayout {
 public:
  RecordLayout() = default;
  // Stops the program when a field does not lie inside the record or a
  // number field has the wrong size: a layout that lies about a record would
  // make every reader of it read the wrong bytes.
  RecordLayout(std::size_t size, std::vector<FieldInfo> fields);

  template <class R>
  static RecordLayout Of(std::initializer_list<RecordField<R>> fields) {
    std::vector<FieldInfo> infos;
    infos.reserve(fields.size());
    for (const RecordField<R>& field : fields) infos.push_back(field.info);
    return RecordLayout(sizeof(R), std::move(infos));
  }

  std::size_t Size() const { return size_; }
  std::size_t FieldCount() const { return fields_.size(); }
  const std::vector<FieldInfo>& Fields() const { return fields_; }

  // The field at a 0-based index in declaration order; nullptr past the end.
  // (Queue operations that take a field number count from 1.)
  const FieldInfo* Field(std::size_t index) const;

  // The first field with that name, letter case ignored (Latin-1 letters
  // included); nullptr when there is none.
  const FieldInfo* Find(std::string_view name) const;

 private:
  std::size_t size_ = 0;
  std::vector<FieldInfo> fields_;
};

}  // namespace runtime
