#pragma once

// Reading, writing and comparing one field of a record through its FieldInfo,
// for code that knows a record only by its layout (a library handed a queue,
// a display showing its columns). Numbers are in the host's byte order, which
// is little-endian on every machine the suite runs on. Pure functions on the
// bytes given; the caller owns the record and keeps it to one thread.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "runtime/base/Export.h"
#include "runtime/queue/FieldInfo.h"

namespace runtime {

// Integers of every width as int64, REAL as double, texts as their Latin-1
// bytes.
using FieldValue = std::variant<std::int64_t, double, std::string>;

// A Text field gives all its bytes, padding included; a CText field the text
// up to its zero byte.
TAVRT_API FieldValue ReadField(const std::byte* record, const FieldInfo& field);

// Writes a value of any kind into any field:
// - texts are cut to the field (a CText field keeps room for its zero byte)
//   and padded with blanks (Text) or zeros (CText);
// - a number written to a text field is its decimal form, a REAL the shortest
//   form that reads back to the same double;
// - a text written to a number field is read as a number after leading
//   blanks ("12", " -3.5", "1e3"); text that does not start with a number
//   gives 0;
// - a value too large or too small for an integer field is clamped to the
//   field's range, a REAL is truncated toward zero first, and NaN gives 0.
TAVRT_API void WriteField(std::byte* record, const FieldInfo& field, const FieldValue& value);

// The order used to sort a queue by a field and to find a record by a key:
// texts as fixed fields compare (trailing blanks ignored, bytes unsigned),
// numbers by value; a REAL NaN sorts after every number and equals only NaN.
TAVRT_API std::weak_ordering CompareField(const std::byte* a, const std::byte* b, const FieldInfo& field);

// The size a field of a number type must have; 0 for the text types.
TAVRT_API std::size_t NumberFieldSize(FieldType type);

}  // namespace runtime
