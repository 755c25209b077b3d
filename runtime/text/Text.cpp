/*
 * Case folding, trimming, ordering and searching of Latin-1 text. The string forms of Upper and
 * Lower apply the single-byte forms to a copy, while Clip and Trim return views into the caller's
 * bytes, which must outlive the result. CompareText treats missing trailing bytes as blanks;
 * InString matches bytes exactly, case and blanks included.
 */
#include "runtime/text/Text.h"

#include <algorithm>

#include "runtime/text/CaseTable.h"
#include "runtime/text/CaselessPattern.h"

namespace runtime {

std::string_view Clip(std::string_view text) { return text.substr(0, ClippedSize(text)); }

// A plain char may be negative, so it is made unsigned before it indexes the table.
char Upper(char c) { return static_cast<char>(kUpperCase[static_cast<unsigned char>(c)]); }

char Lower(char c, Letters letters) {
  if (letters == Letters::Ascii) return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return static_cast<char>(kLowerCase[static_cast<unsigned char>(c)]);
}

std::string Upper(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), [](char c) { return Upper(c); });
  return result;
}

std::string Lower(std::string_view text, Letters letters) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), [letters](char c) { return Lower(c, letters); });
  return result;
}

bool IsBlank(char c, Blanks blanks) {
  return c == kBlank || c == '\t' || (blanks == Blanks::SpaceTabReturn && c == '\r');
}

std::string_view Trim(std::string_view text, Blanks blanks) {
  while (!text.empty() && IsBlank(text.front(), blanks)) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back(), blanks)) text.remove_suffix(1);
  return text;
}

std::weak_ordering CompareText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    // The first differing byte decides, before any padding matters.
    if (x != y) return x < y ? std::weak_ordering::less : std::weak_ordering::greater;
  }
  // The longer value's tail is compared with the blanks the shorter one would
  // be padded with.
  const bool a_longer = a.size() > b.size();
  const std::string_view tail = a_longer ? a.substr(common) : b.substr(common);
  for (const char c : tail) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == static_cast<unsigned char>(kBlank)) continue;
    const bool tail_greater = byte > static_cast<unsigned char>(kBlank);
    // A tail byte below the blank puts the longer text first: "ab\t" sorts before "ab".
    return tail_greater == a_longer ? std::weak_ordering::greater : std::weak_ordering::less;
  }
  return std::weak_ordering::equivalent;
}

std::size_t InString(std::string_view needle, std::string_view haystack, std::size_t step, std::size_t start) {
  if (needle.empty()) return 0;
  if (step == 0) step = 1;
  if (start == 0) start = 1;
  // Must come before the subtraction below, which would wrap for a longer needle.
  if (needle.size() > haystack.size()) return 0;
  const std::size_t last_start = haystack.size() - needle.size() + 1;  // 1-based
  // Only every step-th place is tried: "ab" in "xabab" with step 3 from 1 skips place 2 and
  // returns 4.
  for (std::size_t position = start; position <= last_start; position += step) {
    if (haystack.compare(position - 1, needle.size(), needle) == 0) return position;
    if (last_start - position < step) break;  // the next step would overflow or pass the end
  }
  return 0;
}

}  // namespace runtime
