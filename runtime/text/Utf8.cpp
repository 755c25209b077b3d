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

void AppendUtf8(char32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    utf8.remove_prefix(step.length);
    const char32_t code = step.well_formed ? step.code_point : U'\uFFFD';
    if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    const bool high = code >= 0xD800 && code < 0xDC00;
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (code >= 0xD800 && code < 0xE000) {
      code = U'\uFFFD';
    }
    AppendUtf8(code, out);
  }
  return out;
}

}  // namespace runtime
