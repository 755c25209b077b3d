/*
 * Carries text between UTF-8 and one-byte Latin-1, decoding a step at a time in one direction and
 * writing one or two bytes per character in the other.
 */
#include "runtime/text/Latin1.h"

#include <algorithm>

#include "runtime/text/Utf8.h"

namespace runtime {

Latin1Result Utf8ToLatin1(std::string_view utf8, std::size_t max_bytes) {
  Latin1Result result;
  // No character takes more Latin-1 bytes than UTF-8 bytes, so the smaller bound is enough.
  result.text.reserve(std::min(utf8.size(), max_bytes));
  while (!utf8.empty()) {
    const Utf8Step decoded = DecodeUtf8(utf8);
    utf8.remove_prefix(decoded.length);
    // The sequence is already consumed here, so a full result still counts the rest.
    if (result.text.size() >= max_bytes) {
      ++result.cut;
      continue;
    }
    if (decoded.well_formed && IsLatin1Representable(decoded.code_point)) {
      result.text.push_back(static_cast<char>(decoded.code_point));
    } else {
      result.text.push_back(kReplacementChar);
      ++result.replaced;
    }
  }
  return result;
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() * 2);
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      // 0xE9 becomes 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return out;
}

bool IsLatin1Representable(std::u32string_view text) {
  return std::all_of(text.begin(), text.end(), [](char32_t c) { return IsLatin1Representable(c); });
}

}  // namespace runtime
