#pragma once

// Byte-wise helpers for ISO 8859-1 text: every character is one byte, and a
// fixed field is padded with blanks on the right. Nothing here allocates
// except the functions that return std::string. All functions are pure and
// may be called from any thread.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/base/Export.h"
#include "runtime/text/Picture.h"

namespace runtime {

inline constexpr char kBlank = ' ';

// The text without its trailing blanks. Leading blanks stay.
TAVRT_API std::string_view Clip(std::string_view text);

// Upper case in ISO 8859-1: a-z become A-Z, and the accented small letters
// 0xE0..0xFE (except 0xF7, the division sign) become 0xC0..0xDE. 0xFF (y with
// diaeresis) has no capital in Latin-1 and stays, as does every other byte.
TAVRT_API char Upper(char c);
TAVRT_API std::string Upper(std::string_view text);

// Which letters Lower changes.
enum class Letters {
  // A-Z and the accented capitals of ISO 8859-1: text inside the process.
  Latin1,
  // A-Z only: UTF-8 text, whose bytes above 0x7F are parts of characters, and
  // names that are ASCII by contract (commands, keys, settings, fonts, INI
  // names), which compare caselessly only in their ASCII letters.
  Ascii,
};

// The inverse of Upper: A-Z and 0xC0..0xDE (except 0xD7, the multiplication
// sign) become small letters; every other byte stays. With Letters::Ascii
// only A-Z change.
TAVRT_API char Lower(char c, Letters letters = Letters::Latin1);
TAVRT_API std::string Lower(std::string_view text, Letters letters = Letters::Latin1);

// Which characters Trim takes for blanks.
enum class Blanks {
  // ' ' and '\t': what separates the words of a line typed or read.
  SpaceTab,
  // ' ', '\t' and '\r': the lines of a file that may end in CR LF.
  SpaceTabReturn,
};
TAVRT_API bool IsBlank(char c, Blanks blanks = Blanks::SpaceTab);

// The text without the blanks at either end. (Clip removes the padding of a
// field, which is only ever ' ', and only at the end.)
TAVRT_API std::string_view Trim(std::string_view text, Blanks blanks = Blanks::SpaceTab);

// Compares two field values as fixed fields do: the shorter one is taken as if
// padded with blanks to the longer one's length, and bytes compare unsigned.
// So "ab" and "ab   " are equivalent, and the order agrees with that.
TAVRT_API std::weak_ordering CompareText(std::string_view a, std::string_view b);

// 1-based position of the first occurrence of `needle` in `haystack` that
// starts at one of the positions start, start + step, start + 2 * step ...;
// 0 when there is none. A step of 0 is taken as 1 and a start of 0 as 1.
// An empty needle occurs nowhere and gives 0: a search for nothing never
// "finds" a place, so a caller that loops on the result cannot spin.
TAVRT_API std::size_t InString(std::string_view needle, std::string_view haystack, std::size_t step = 1,
                               std::size_t start = 1);

}  // namespace runtime
