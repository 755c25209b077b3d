#pragma once

// Describes one field of a fixed record: where its bytes lie and how to read
// them. Plain data; see RecordLayout for how it is built from a struct.

#include <cstddef>
#include <string>

#include "runtime/base/Export.h"

namespace runtime {

enum class FieldType {
  Text,    // String<N>: N bytes, blank padded
  CText,   // CString<N>: text up to a zero byte
  Byte,    // std::uint8_t
  Short,   // std::int16_t
  UShort,  // std::uint16_t
  Long,    // std::int32_t
  ULong,   // std::uint32_t
  Real,    // double
};

struct TAVRT_API FieldInfo {
  std::string name;
  std::size_t offset = 0;
  std::size_t size = 0;
  FieldType type = FieldType::Text;
};

}  // namespace runtime
