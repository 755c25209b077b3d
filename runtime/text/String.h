#pragma once

// Fixed text fields, laid out byte for byte as records shared with other
// libraries expect them:
//
//   String<N>   STRING(N): exactly N bytes of ISO 8859-1, blank padded on the
//               right, no terminator.
//   CString<N>  CSTRING(N): at most N-1 characters, then a zero byte; every
//               byte after the text is zero.
//
// Both are N bytes, alignment 1, standard layout and trivially copyable, so a
// record made of them can be copied with memcpy and read through another
// declaration of the same layout. Assigning a longer value cuts it (String at
// N, CString at N-1); String pads a shorter one with blanks. Comparisons with
// each other and with plain text ignore trailing blanks: "ab" == "ab   ".
// Bytes compare unsigned, so accented letters sort after ASCII ones.
//
// A field is a plain value: it belongs to whoever owns the record.

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/text/Text.h"

namespace runtime {

template <std::size_t N>
struct String;
template <std::size_t N>
struct CString;

template <class T>
struct IsFixedTextType : std::false_type {};
template <std::size_t N>
struct IsFixedTextType<String<N>> : std::true_type {};
template <std::size_t N>
struct IsFixedTextType<CString<N>> : std::true_type {};

// String<M> or CString<M>.
template <class T>
concept FixedText = IsFixedTextType<std::remove_cvref_t<T>>::value;

// Anything that a field can be assigned from or compared with.
template <class T>
concept TextOperand = FixedText<T> || std::convertible_to<const T&, std::string_view>;

// The text of an operand. A null const char* is empty text.
template <TextOperand T>
std::string_view AsText(const T& value) {
  if constexpr (FixedText<T>) {
    return value.View();
  } else if constexpr (std::is_convertible_v<const T&, const char*>) {
    const char* text = value;
    return text == nullptr ? std::string_view{} : std::string_view(text);
  } else {
    return std::string_view(value);
  }
}

template <std::size_t N>
struct String {
  static_assert(N >= 1, "a STRING field holds at least one byte");
  static constexpr std::size_t kSize = N;

  String() noexcept { Clear(); }
  String(std::string_view text) noexcept { Assign(text); }
  String(const char* text) noexcept { Assign(AsText(text)); }
  String(const std::string& text) noexcept { Assign(text); }
  template <FixedText Other>
  String(const Other& other) noexcept {
    Assign(other.View());
  }

  String& operator=(std::string_view text) noexcept { return Assign(text); }
  String& operator=(const char* text) noexcept { return Assign(AsText(text)); }
  String& operator=(const std::string& text) noexcept { return Assign(text); }
  template <FixedText Other>
  String& operator=(const Other& other) noexcept {
    return Assign(other.View());
  }

  // Cuts at N bytes, pads with blanks.
  String& Assign(std::string_view text) noexcept {
    const std::size_t count = std::min(text.size(), N);
    // memmove: the source may be this very field (s = s.View()).
    if (count > 0) std::memmove(data_, text.data(), count);
    std::fill(data_ + count, data_ + N, kBlank);
    return *this;
  }

  // All N bytes, padding included.
  std::string_view View() const noexcept { return std::string_view(data_, N); }
  // Without the trailing blanks.
  std::string_view Clipped() const noexcept { return Clip(View()); }
  std::string Str() const { return std::string(Clipped()); }
  const char* Data() const noexcept { return data_; }
  char* Data() noexcept { return data_; }
  char& operator[](std::size_t index) noexcept { return data_[index]; }
  char operator[](std::size_t index) const noexcept { return data_[index]; }

  void Clear() noexcept { std::fill(data_, data_ + N, kBlank); }
  bool IsBlank() const noexcept { return Clipped().empty(); }

 private:
  char data_[N];
};

template <std::size_t N>
struct CString {
  static_assert(N >= 1, "a CSTRING field needs room for its zero byte");
  static constexpr std::size_t kSize = N;
  static constexpr std::size_t kMaxLength = N - 1;

  CString() noexcept { Clear(); }
  CString(std::string_view text) noexcept { Assign(text); }
  CString(const char* text) noexcept { Assign(AsText(text)); }
  CString(const std::string& text) noexcept { Assign(text); }
  template <FixedText Other>
  CString(const Other& other) noexcept {
    Assign(other.View());
  }

  CString& operator=(std::string_view text) noexcept { return Assign(text); }
  CString& operator=(const char* text) noexcept { return Assign(AsText(text)); }
  CString& operator=(const std::string& text) noexcept { return Assign(text); }
  template <FixedText Other>
  CString& operator=(const Other& other) noexcept {
    return Assign(other.View());
  }

  // Takes the text up to its first zero byte, if any, and at most N-1 bytes
  // of it; the rest of the field becomes zero.
  CString& Assign(std::string_view text) noexcept {
    text = text.substr(0, std::min(text.find('\0'), kMaxLength));
    if (!text.empty()) std::memmove(data_, text.data(), text.size());
    std::fill(data_ + text.size(), data_ + N, '\0');
    return *this;
  }

  // The text up to the zero byte. Should the last byte have been overwritten
  // through operator[], the view stops at the end of the field.
  std::string_view View() const noexcept {
    const void* zero = std::memchr(data_, '\0', N);
    const std::size_t length = zero == nullptr ? N : static_cast<const char*>(zero) - data_;
    return std::string_view(data_, length);
  }
  std::string_view Clipped() const noexcept { return Clip(View()); }
  std::string Str() const { return std::string(Clipped()); }
  // Zero-terminated as long as the field is only written through Assign.
  const char* CStr() const noexcept { return data_; }
  const char* Data() const noexcept { return data_; }
  char* Data() noexcept { return data_; }
  char& operator[](std::size_t index) noexcept { return data_[index]; }
  char operator[](std::size_t index) const noexcept { return data_[index]; }

  void Clear() noexcept { std::fill(data_, data_ + N, '\0'); }
  bool IsBlank() const noexcept { return Clipped().empty(); }

 private:
  char data_[N];
};

// One operator family for both kinds: C++20 rewrites "text == field" and the
// relational operators from these.
template <std::size_t N, TextOperand T>
bool operator==(const String<N>& a, const T& b) {
  return CompareText(a.View(), AsText(b)) == 0;
}
template <std::size_t N, TextOperand T>
std::weak_ordering operator<=>(const String<N>& a, const T& b) {
  return CompareText(a.View(), AsText(b));
}
template <std::size_t N, TextOperand T>
bool operator==(const CString<N>& a, const T& b) {
  return CompareText(a.View(), AsText(b)) == 0;
}
template <std::size_t N, TextOperand T>
std::weak_ordering operator<=>(const CString<N>& a, const T& b) {
  return CompareText(a.View(), AsText(b));
}

// The byte layout is the whole point of these types.
template <class T>
constexpr bool IsPlainField() {
  return sizeof(T) == T::kSize && alignof(T) == 1 && std::is_standard_layout_v<T> && std::is_trivially_copyable_v<T>;
}
static_assert(IsPlainField<String<1>>() && IsPlainField<String<3>>() && IsPlainField<String<255>>());
static_assert(IsPlainField<CString<1>>() && IsPlainField<CString<61>>() && IsPlainField<CString<256>>());

}  // namespace runtime
