#include "fuzz/Utf8Model.h"

#include <array>

namespace fuzz {
namespace {

struct ByteRange {
  unsigned char first;
  unsigned char last;
  bool Holds(unsigned char byte) const { return byte >= first && byte <= last; }
};

// One row of the table of well-formed sequences: the range of each byte.
struct Row {
  std::size_t length;
  std::array<ByteRange, 4> bytes;
};

constexpr ByteRange kTail{0x80, 0xBF};
constexpr std::array<Row, 9> kRows{{
    {1, {{{0x00, 0x7F}}}},
    {2, {{{0xC2, 0xDF}, kTail}}},
    {3, {{{0xE0, 0xE0}, {0xA0, 0xBF}, kTail}}},
    {3, {{{0xE1, 0xEC}, kTail, kTail}}},
    {3, {{{0xED, 0xED}, {0x80, 0x9F}, kTail}}},
    {3, {{{0xEE, 0xEF}, kTail, kTail}}},
    {4, {{{0xF0, 0xF0}, {0x90, 0xBF}, kTail, kTail}}},
    {4, {{{0xF1, 0xF3}, kTail, kTail, kTail}}},
    {4, {{{0xF4, 0xF4}, {0x80, 0x8F}, kTail, kTail}}},
}};

// How many bytes at the front of `input` follow the row.
std::size_t Matching(const Row& row, std::string_view input) {
  std::size_t n = 0;
  while (n < row.length && n < input.size() && row.bytes[n].Holds(static_cast<unsigned char>(input[n]))) ++n;
  return n;
}

char32_t CodePoint(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1) return lead;
  // A lead byte of a sequence of n bytes keeps its low 7 - n bits.
  char32_t value = lead & ((1u << (7 - bytes.size())) - 1);
  for (std::size_t i = 1; i < bytes.size(); ++i) value = (value << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  return value;
}

}  // namespace

std::vector<Utf8Unit> DecodeUtf8Model(std::string_view input) {
  std::vector<Utf8Unit> units;
  while (!input.empty()) {
    Utf8Unit unit;
    std::size_t longest_start = 1;
    for (const Row& row : kRows) {
      const std::size_t n = Matching(row, input);
      if (n == row.length) {
        unit.well_formed = true;
        unit.length = n;
        unit.code_point = CodePoint(input.substr(0, n));
        break;
      }
      if (n > longest_start) longest_start = n;
    }
    if (!unit.well_formed) unit.length = longest_start;
    units.push_back(unit);
    input.remove_prefix(unit.length);
  }
  return units;
}

}  // namespace fuzz
