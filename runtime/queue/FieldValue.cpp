/*
 * Converts between the bytes of one record field and a FieldValue, and orders two records by a
 * field. Reading, writing and comparing first split text from numbers: text goes through TextOf
 * and StoreText, while numbers pass CheckNumberSize before their bytes are touched, so a wrong
 * size ends in Fatal. Integers of all widths travel as int64 and are narrowed only when stored. No
 * state is kept between calls, and the caller answers for offset and size lying inside the record.
 */
#include "runtime/queue/FieldValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "runtime/base/Fatal.h"
#include "runtime/text/Text.h"

namespace runtime {

namespace {

[[noreturn]] void BadField(const FieldInfo& field) {
  Fatal("field '" + field.name + "' has size " + std::to_string(field.size) + ", which its type does not allow");
}

// Text fields must be filtered out first, since NumberFieldSize gives 0 for them. A FieldInfo is
// plain data that can be filled by hand, so its size is compared here before Load or Store copies
// as many bytes as the type has.
void CheckNumberSize(const FieldInfo& field) {
  if (field.size != NumberFieldSize(field.type)) BadField(field);
}

std::string_view TextOf(const std::byte* record, const FieldInfo& field) {
  const char* begin = reinterpret_cast<const char*>(record + field.offset);
  if (field.type == FieldType::CText) {
    // The search stops at the field's end, so a CText field with no zero byte gives all its bytes.
    // The view points into the record and is good only while those bytes stay in place.
    const void* zero = std::memchr(begin, '\0', field.size);
    const std::size_t length = zero == nullptr ? field.size : static_cast<const char*>(zero) - begin;
    return std::string_view(begin, length);
  }
  return std::string_view(begin, field.size);
}

template <class T>
T Load(const std::byte* bytes) {
  // Copied rather than read through a cast pointer, because a field may lie at an offset not
  // aligned for T.
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

template <class T>
void Store(std::byte* bytes, T value) {
  std::memcpy(bytes, &value, sizeof value);
}

// Widening to int64 keeps the sign of Short and Long and the full range of ULong, so 4294967295
// stays positive and one signed comparison serves every integer type.
std::int64_t LoadInteger(const std::byte* bytes, FieldType type) {
  switch (type) {
    case FieldType::Byte: return Load<std::uint8_t>(bytes);
    case FieldType::Short: return Load<std::int16_t>(bytes);
    case FieldType::UShort: return Load<std::uint16_t>(bytes);
    case FieldType::Long: return Load<std::int32_t>(bytes);
    case FieldType::ULong: return Load<std::uint32_t>(bytes);
    default: return 0;
  }
}

// The limits are widened to int64 for the comparison, so the cast back to T loses nothing: 300
// into a Byte stores 255, and -5 into a UShort stores 0.
template <class T>
void StoreClamped(std::byte* bytes, std::int64_t value) {
  const auto low = static_cast<std::int64_t>(std::numeric_limits<T>::min());
  const auto high = static_cast<std::int64_t>(std::numeric_limits<T>::max());
  Store<T>(bytes, static_cast<T>(std::clamp(value, low, high)));
}

void StoreInteger(std::byte* bytes, FieldType type, std::int64_t value) {
  switch (type) {
    case FieldType::Byte: StoreClamped<std::uint8_t>(bytes, value); break;
    case FieldType::Short: StoreClamped<std::int16_t>(bytes, value); break;
    case FieldType::UShort: StoreClamped<std::uint16_t>(bytes, value); break;
    case FieldType::Long: StoreClamped<std::int32_t>(bytes, value); break;
    case FieldType::ULong: StoreClamped<std::uint32_t>(bytes, value); break;
    default: break;
  }
}

// Truncated toward zero and saturated, so that no double converts with
// undefined behaviour.
std::int64_t ToInteger(double value) {
  // NaN compares false with both limits and would otherwise reach the cast.
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; every double below it converts safely.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// Leading blanks and a '+' removed: from_chars takes no '+', but to a person
// "+5" is a number.
std::string_view NumberStart(std::string_view text) {
  // A text of blanks only makes the search give npos, which min turns into the whole length,
  // leaving an empty view.
  text.remove_prefix(std::min(text.find_first_not_of(kBlank), text.size()));
  // In "+-5" the plus stays, so from_chars fails and the value is 0 instead of -5.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// The leading number of a text; 0 when it does not start with one.
double ParseNumber(std::string_view text) {
  text = NumberStart(text);
  if (text.empty()) return 0.0;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: keep the sign and the direction.
    const bool negative = text.front() == '-';
    // from_chars leaves value untouched here, so the exponent's sign decides, looked for only in
    // the characters it consumed: 1e-400 gives 0 and -1e400 minus infinity.
    const std::string_view mantissa_end = text.substr(0, static_cast<std::size_t>(end - text.data()));
    const bool tiny =
        mantissa_end.find("e-") != std::string_view::npos || mantissa_end.find("E-") != std::string_view::npos;
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  return error == std::errc{} ? value : 0.0;
}

std::int64_t ParseInteger(std::string_view text) {
  // Integers beyond double's exact range are read exactly when written plainly.
  const std::string_view trimmed = NumberStart(text);
  std::int64_t exact = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), exact);
  // The end is tested before *end is read. "12 kg" is taken as 12 at once, while "1e3" stops at
  // the e and goes on to ParseNumber, giving 1000. An integer too large for int64 takes the same
  // way and saturates in ToInteger.
  const bool whole = end == trimmed.data() + trimmed.size() || *end == kBlank;
  if (error == std::errc{} && whole) return exact;
  return ToInteger(ParseNumber(text));
}

std::string FormatReal(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

void StoreText(std::byte* record, const FieldInfo& field, std::string_view text) {
  char* begin = reinterpret_cast<char*>(record + field.offset);
  if (field.type == FieldType::CText) {
    // An empty field has no room even for the zero byte, and size - 1 would wrap around.
    if (field.size == 0) return;
    // With size 4, "abcdef" is stored as abc and a zero byte. An embedded zero ends the text
    // early, where TextOf would stop anyway.
    text = text.substr(0, std::min(text.find('\0'), field.size - 1));
    if (!text.empty()) std::memmove(begin, text.data(), text.size());
    std::fill(begin + text.size(), begin + field.size, '\0');
    return;
  }
  text = text.substr(0, field.size);
  if (!text.empty()) std::memmove(begin, text.data(), text.size());
  std::fill(begin + text.size(), begin + field.size, kBlank);
}

bool IsText(FieldType type) { return type == FieldType::Text || type == FieldType::CText; }

}  // namespace

std::size_t NumberFieldSize(FieldType type) {
  switch (type) {
    case FieldType::Byte: return 1;
    case FieldType::Short:
    case FieldType::UShort: return 2;
    case FieldType::Long:
    case FieldType::ULong: return 4;
    case FieldType::Real: return 8;
    case FieldType::Text:
    case FieldType::CText: return 0;
  }
  return 0;
}

FieldValue ReadField(const std::byte* record, const FieldInfo& field) {
  if (IsText(field.type)) return std::string(TextOf(record, field));
  CheckNumberSize(field);
  const std::byte* bytes = record + field.offset;
  if (field.type == FieldType::Real) return Load<double>(bytes);
  return LoadInteger(bytes, field.type);
}

void WriteField(std::byte* record, const FieldInfo& field, const FieldValue& value) {
  if (IsText(field.type)) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      StoreText(record, field, *text);
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
      StoreText(record, field, std::to_string(*integer));
    } else {
      StoreText(record, field, FormatReal(std::get<double>(value)));
    }
    return;
  }
  CheckNumberSize(field);
  std::byte* bytes = record + field.offset;
  if (field.type == FieldType::Real) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      Store<double>(bytes, ParseNumber(*text));
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
      Store<double>(bytes, static_cast<double>(*integer));
    } else {
      Store<double>(bytes, std::get<double>(value));
    }
    return;
  }
  std::int64_t integer = 0;
  if (const auto* text = std::get_if<std::string>(&value)) {
    integer = ParseInteger(*text);
  } else if (const auto* whole = std::get_if<std::int64_t>(&value)) {
    integer = *whole;
  } else {
    integer = ToInteger(std::get<double>(value));
  }
  StoreInteger(bytes, field.type, integer);
}

std::weak_ordering CompareField(const std::byte* a, const std::byte* b, const FieldInfo& field) {
  if (IsText(field.type)) return CompareText(TextOf(a, field), TextOf(b, field));
  CheckNumberSize(field);
  if (field.type == FieldType::Real) {
    const double x = Load<double>(a + field.offset);
    const double y = Load<double>(b + field.offset);
    const bool x_nan = std::isnan(x);
    const bool y_nan = std::isnan(y);
    // NaN is placed explicitly: with < alone it would count as equal to every number while the
    // numbers differ among themselves, and stable_sort needs an order without that contradiction.
    // Further down, -0.0 and 0.0 come out equivalent.
    if (x_nan || y_nan) {
      if (x_nan && y_nan) return std::weak_ordering::equivalent;
      return x_nan ? std::weak_ordering::greater : std::weak_ordering::less;
    }
    if (x < y) return std::weak_ordering::less;
    if (y < x) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
  }
  return LoadInteger(a + field.offset, field.type) <=> LoadInteger(b + field.offset, field.type);
}

}  // namespace runtime
