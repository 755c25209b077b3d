#pragma once

// A search text of at most N bytes (the value of a String<N> field), prepared
// once, without its trailing blanks and in upper case (Clip, then Upper), and
// compared in place with many fixed fields, each taken as if it were prepared
// the same way. Nothing is copied or allocated per field: a field that
// differs early costs a few byte compares, and trailing blanks are skipped
// many bytes at a time.
//
// With Accents::Ignore both sides are taken without their accents as well
// (kUpperBase, CaseTable.h): "companias" equals "Compa\xF1ias".
//
// A plain value: const use from any thread; it keeps no reference to the text
// it was made from.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "runtime/base/Export.h"
#include "runtime/text/CaseTable.h"

namespace runtime {

// Clip(text).size(), found several bytes at a time.
TAVRT_API std::size_t ClippedSize(std::string_view text);

// InString(upper, Upper(text), 1, 1) for an `upper` already in upper case:
// the 1-based place of its first occurrence in the text taken in upper case,
// 0 when there is none, and always for an empty `upper`.
TAVRT_API std::size_t FindUpperIn(std::string_view upper, std::string_view text);
// The same with the accents taken off: `base` already went through
// kUpperBase, and the text is taken through it.
TAVRT_API std::size_t FindBaseIn(std::string_view base, std::string_view text);

enum class Accents { Keep, Ignore };

template <std::size_t N>
class CaselessPattern {
 public:
  // A longer text is cut to N bytes first, as a String<N> field cuts it.
  explicit CaselessPattern(std::string_view text, Accents accents = Accents::Keep) : accents_(accents) {
    text = text.substr(0, std::min(text.size(), N));
    const std::size_t size = ClippedSize(text);
    if (accents == Accents::Keep) {
      // The rule rather than the table: as arithmetic on bytes, compilers do
      // it many bytes at a time.
      for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        upper_[i] = detail::IsSmallLetter(byte) ? static_cast<unsigned char>(byte - detail::kCaseDistance) : byte;
      }
    } else {
      for (std::size_t i = 0; i < size; ++i) upper_[i] = kUpperBase[static_cast<unsigned char>(text[i])];
    }
    size_ = size;
  }

  // Upper(Clip(text)), without its accents when they are ignored.
  std::string_view Prepared() const { return {reinterpret_cast<const char*>(upper_.data()), size_}; }

  // Whether Upper(Clip(field)) is the prepared text (each side without its
  // accents when they are ignored). Inline, since most fields differ in
  // their first bytes.
  bool Equals(std::string_view field) const {
    if (field.size() < size_) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(field.data());
    if (accents_ == Accents::Keep) {
      for (std::size_t i = 0; i < size_; ++i) {
        if (kUpperCase[bytes[i]] != upper_[i]) return false;
      }
    } else {
      for (std::size_t i = 0; i < size_; ++i) {
        if (kUpperBase[bytes[i]] != upper_[i]) return false;
      }
    }
    // The prepared text ends in a non-blank, so only blanks may follow it.
    return ClippedSize(field.substr(size_)) == 0;
  }

  // InString(Prepared(), Upper(Clip(field)), 1, 1), the field without its
  // accents when they are ignored. A field shorter than the prepared text,
  // without its trailing blanks, is passed over at once.
  std::size_t FindIn(std::string_view field) const {
    if (size_ == 0) return 0;
    const std::size_t length = ClippedSize(field);
    if (size_ > length) return 0;
    return accents_ == Accents::Keep ? FindUpperIn(Prepared(), field.substr(0, length))
                                     : FindBaseIn(Prepared(), field.substr(0, length));
  }

 private:
  // Only the first size_ bytes are ever read; the rest stay unset, as the
  // text is usually far shorter than N.
  std::array<unsigned char, N> upper_;
  std::size_t size_ = 0;
  Accents accents_;
};

}  // namespace runtime
