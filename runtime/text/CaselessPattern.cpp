#include "runtime/text/CaselessPattern.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "runtime/text/Text.h"

namespace runtime {
namespace {

using Word = std::uint64_t;
constexpr Word kOnes = 0x0101010101010101ULL;
constexpr Word kHighBits = 0x8080808080808080ULL;
constexpr Word kBlankWord = kOnes * static_cast<unsigned char>(kBlank);
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

Word WordAt(const unsigned char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The high bit of each byte of `word` that is zero. A byte above a zero one
// may be flagged as well (the borrow runs up), never one below: so the lowest
// flag is exact, and every flag is a place worth a closer look.
Word ZeroBytes(Word word) { return (word - kOnes) & ~word & kHighBits; }

// Whether the kBlock bytes at `bytes` are all blanks. A compare with a
// constant block of that size, which compilers expand to a few word compares.
constexpr std::size_t kBlock = 64;
constexpr std::array<unsigned char, kBlock> kBlankBlock = [] {
  std::array<unsigned char, kBlock> block{};
  block.fill(static_cast<unsigned char>(kBlank));
  return block;
}();
bool AllBlank(const unsigned char* bytes) { return std::memcmp(bytes, kBlankBlock.data(), kBlock) == 0; }

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Whether the field at `at` holds the upper-case text, compared in upper case.
bool OccursAt(const unsigned char* field, std::size_t at, std::string_view upper) {
  const unsigned char* text = Bytes(upper);
  for (std::size_t i = 0; i < upper.size(); ++i) {
    if (kUpperCase[field[at + i]] != text[i]) return false;
  }
  return true;
}

// Whether the field at `at` holds the text, both taken without accents.
bool BaseOccursAt(const unsigned char* field, std::size_t at, std::string_view base) {
  const unsigned char* text = Bytes(base);
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (kUpperBase[field[at + i]] != text[i]) return false;
  }
  return true;
}

}  // namespace

std::size_t ClippedSize(std::string_view text) {
  // A fixed field is mostly padding: a block at a time while all of it is
  // blank, then a word at a time, then the bytes of the last word.
  const unsigned char* bytes = Bytes(text);
  std::size_t size = text.size();
  while (size >= kBlock && AllBlank(bytes + size - kBlock)) size -= kBlock;
  while (size >= sizeof(Word)) {
    const Word differs = WordAt(bytes + size - sizeof(Word)) ^ kBlankWord;
    if (differs != 0) {
      if constexpr (kLittleEndian) {
        // The last byte in memory is the most significant one.
        return size - static_cast<std::size_t>(std::countl_zero(differs)) / 8;
      } else {
        break;
      }
    }
    size -= sizeof(Word);
  }
  while (size > 0 && bytes[size - 1] == static_cast<unsigned char>(kBlank)) --size;
  return size;
}

std::size_t FindUpperIn(std::string_view upper, std::string_view text) {
  if (upper.empty() || upper.size() > text.size()) return 0;
  const std::size_t last = text.size() - upper.size();  // the last place it may start, from 0
  const unsigned char* bytes = Bytes(text);
  // It can start only where its first character stands, in either case,
  // looked for eight places at a time. A letter and its small form differ in
  // the bit 0x20 alone, so with that bit set in every byte both are the small
  // form; a character without a small form is looked for as it is.
  const unsigned char first = Bytes(upper)[0];
  const unsigned char small = kLowerCase[first];
  std::size_t at = 0;
  if constexpr (kLittleEndian) {
    const Word fold = kOnes * static_cast<unsigned char>(small ^ first);
    const Word key = kOnes * small;
    for (; at + sizeof(Word) <= text.size(); at += sizeof(Word)) {
      Word places = ZeroBytes((WordAt(bytes + at) | fold) ^ key);
      for (; places != 0; places &= places - 1) {
        const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(places)) / 8;
        if (place > last) return 0;
        if (OccursAt(bytes, place, upper)) return place + 1;
      }
      if (at + sizeof(Word) > last) return 0;
    }
  }
  for (; at <= last; ++at) {
    if (OccursAt(bytes, at, upper)) return at + 1;
  }
  return 0;
}

std::size_t FindBaseIn(std::string_view base, std::string_view text) {
  if (base.empty() || base.size() > text.size()) return 0;
  const std::size_t last = text.size() - base.size();
  const unsigned char* bytes = Bytes(text);
  // A letter's base has many spellings (a, A, \xE1, \xC1 ...), so the first
  // character is looked for through the table, one byte at a time.
  const unsigned char first = Bytes(base)[0];
  for (std::size_t at = 0; at <= last; ++at) {
    if (kUpperBase[bytes[at]] == first && BaseOccursAt(bytes, at, base)) return at + 1;
  }
  return 0;
}

}  // namespace runtime
