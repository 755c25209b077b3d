#pragma once

// The letter case of ISO 8859-1 as two tables of 256 bytes, built at compile
// time, for loops that look at many bytes: kUpperCase[b] is Upper(b) and
// kLowerCase[b] is Lower(b) (Text.h), which are defined through them. a-z
// and the accented small letters 0xE0..0xFE (except 0xF7, the division sign)
// are 0x20 above their capitals; 0xFF has no capital in Latin-1. Constant
// data: any thread, also during static initialisation.

#include <array>
#include <cstddef>

namespace runtime {
namespace detail {

inline constexpr unsigned char kCaseDistance = 0x20;

constexpr bool IsSmallLetter(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7);
}

constexpr bool IsCapitalLetter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
}

template <class Rule>
constexpr std::array<unsigned char, 256> CaseTable(Rule rule) {
  std::array<unsigned char, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) table[byte] = rule(static_cast<unsigned char>(byte));
  return table;
}

}  // namespace detail

inline constexpr std::array<unsigned char, 256> kUpperCase = detail::CaseTable([](unsigned char byte) {
  return detail::IsSmallLetter(byte) ? static_cast<unsigned char>(byte - detail::kCaseDistance) : byte;
});

inline constexpr std::array<unsigned char, 256> kLowerCase = detail::CaseTable([](unsigned char byte) {
  return detail::IsCapitalLetter(byte) ? static_cast<unsigned char>(byte + detail::kCaseDistance) : byte;
});

// Upper case with the accents taken off, for a search that forgives them:
// kUpperBase[b] is Upper(b), except that every letter with a diacritic
// becomes its base letter (\xC0..\xC5 and their small forms A, \xC7 C,
// \xC8..\xCB E, \xCC..\xCF I, \xD1 N, \xD2..\xD6 O, \xD9..\xDC U, \xDD and \xFF
// Y). \xC6, \xD0, \xD8, \xDE and \xDF are letters of their own and stay as Upper
// leaves them.
inline constexpr std::array<unsigned char, 256> kUpperBase = detail::CaseTable([](unsigned char byte) {
  const unsigned char upper = kUpperCase[byte];
  if (upper >= 0xC0 && upper <= 0xC5) return static_cast<unsigned char>('A');
  if (upper == 0xC7) return static_cast<unsigned char>('C');
  if (upper >= 0xC8 && upper <= 0xCB) return static_cast<unsigned char>('E');
  if (upper >= 0xCC && upper <= 0xCF) return static_cast<unsigned char>('I');
  if (upper == 0xD1) return static_cast<unsigned char>('N');
  if (upper >= 0xD2 && upper <= 0xD6) return static_cast<unsigned char>('O');
  if (upper >= 0xD9 && upper <= 0xDC) return static_cast<unsigned char>('U');
  if (upper == 0xDD || upper == 0xFF) return static_cast<unsigned char>('Y');
  return upper;
});

}  // namespace runtime
