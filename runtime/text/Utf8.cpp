#include "runtime/text/Utf8.h"

namespace runtime {
namespace {

constexpr unsigned char kContinuationFirst = 0x80;
constexpr unsigned char kContinuationLast = 0xBF;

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

}  // namespace

Utf8Step DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const LeadRule rule = RuleFor(lead);
  if (rule.length == 0) return {};
  if (rule.length == 1) return {lead, 1, true};

  // The bits of the lead byte that belong to the code point.
  char32_t code_point = lead & (0x7F >> rule.length);
  for (std::size_t i = 1; i < rule.length; ++i) {
    if (i >= text.size()) return {0, i, false};  // truncated at the end
    const auto byte = static_cast<unsigned char>(text[i]);
    const unsigned char first = i == 1 ? rule.second_first : kContinuationFirst;
    const unsigned char last = i == 1 ? rule.second_last : kContinuationLast;
    if (byte < first || byte > last) return {0, i, false};  // the part ends before it
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  return {code_point, rule.length, true};
}

}  // namespace runtime
