#include "runtime/text/Latin1.h"

#include <algorithm>

namespace runtime {

namespace {

constexpr unsigned char kContinuationFirst = 0x80;
constexpr unsigned char kContinuationLast = 0xBF;

// One step of decoding: either a well-formed character or an ill-formed
// maximal subpart, and how many bytes it took.
struct Decoded {
  char32_t code_point = 0;
  std::size_t length = 1;
  bool well_formed = false;
};

// The range allowed for the second byte after a given lead byte; the bytes
// after that are plain continuation bytes. This is the table of well-formed
// UTF-8 byte sequences, which already excludes overlong forms, surrogates and
// values above U+10FFFF.
struct LeadRule {
  std::size_t length;  // 0 for a byte that cannot start a sequence
  unsigned char second_first;
  unsigned char second_last;
};

LeadRule RuleFor(unsigned char lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead < 0xC2) return {0, 0, 0};  // continuation byte or overlong lead C0/C1
  if (lead < 0xE0) return {2, kContinuationFirst, kContinuationLast};
  if (lead == 0xE0) return {3, 0xA0, kContinuationLast};
  if (lead == 0xED) return {3, kContinuationFirst, 0x9F};
  if (lead < 0xF0) return {3, kContinuationFirst, kContinuationLast};
  if (lead == 0xF0) return {4, 0x90, kContinuationLast};
  if (lead < 0xF4) return {4, kContinuationFirst, kContinuationLast};
  if (lead == 0xF4) return {4, kContinuationFirst, 0x8F};
  return {0, 0, 0};
}

Decoded DecodeOne(std::string_view input) {
  const auto lead = static_cast<unsigned char>(input[0]);
  const LeadRule rule = RuleFor(lead);
  if (rule.length == 0) return {};
  if (rule.length == 1) return {lead, 1, true};

  // The bits of the lead byte that belong to the code point.
  char32_t code_point = lead & (0x7F >> rule.length);
  for (std::size_t i = 1; i < rule.length; ++i) {
    if (i >= input.size()) return {0, i, false};  // truncated at the end
    const auto byte = static_cast<unsigned char>(input[i]);
    const unsigned char first = i == 1 ? rule.second_first : kContinuationFirst;
    const unsigned char last = i == 1 ? rule.second_last : kContinuationLast;
    if (byte < first || byte > last) return {0, i, false};  // the subpart ends before it
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  return {code_point, rule.length, true};
}

}  // namespace

Latin1Result Utf8ToLatin1(std::string_view utf8, std::size_t max_bytes) {
  Latin1Result result;
  result.text.reserve(std::min(utf8.size(), max_bytes));
  while (!utf8.empty()) {
    const Decoded decoded = DecodeOne(utf8);
    utf8.remove_prefix(decoded.length);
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
      out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return out;
}

bool IsLatin1Representable(std::u32string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char32_t c) { return IsLatin1Representable(c); });
}

}  // namespace runtime
