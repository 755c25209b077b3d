/*
 * Walks a text one character at a time to count, replace or escape what a terminal or JSON should
 * not get raw. The UTF-8 functions move on by the length of each decoder step, so they end only if
 * the decoder takes at least one byte from a non-empty text. EscapedLatin1 needs no decoder, since
 * each byte is one character.
 */
#include "display/console/Utf8.h"

#include <cstdio>

#include "runtime/text/Utf8.h"

namespace console {
namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void AppendEscape(char32_t c, std::string& out) {
  switch (c) {
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    default: {
      // No control is above 0x9F, so an escape is six characters and the ending zero, which fit.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    }
  }
}

}  // namespace

std::size_t CountIllFormedUtf8(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    const runtime::Utf8Step step = runtime::DecodeUtf8(text);
    if (!step.well_formed) ++count;
    text.remove_prefix(step.length);
  }
  return count;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const runtime::Utf8Step step = runtime::DecodeUtf8(text);
    if (step.well_formed) {
      out.append(text.substr(0, step.length));
    } else {
      out += "\xEF\xBF\xBD";
    }
    text.remove_prefix(step.length);
  }
  return out;
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const runtime::Utf8Step step = runtime::DecodeUtf8(text);
    if (!step.well_formed) {
      out += "\xEF\xBF\xBD";
    } else if (IsControl(step.code_point)) {
      AppendEscape(step.code_point, out);
    } else {
      out.append(text.substr(0, step.length));
    }
    text.remove_prefix(step.length);
  }
  return out;
}

std::string EscapedLatin1(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char c : latin1) {
    // Where char is signed, 0x9B would widen to a huge char32_t that IsControl misses; as an
    // unsigned byte it is 155 and gets escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (IsControl(byte)) {
      AppendEscape(byte, out);
    } else {
      out += c;
    }
  }
  return out;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t step = runtime::DecodeUtf8(text.substr(end)).length;
    // With an "a", a two-byte letter and a limit of 2, end stays at 1, as the letter would reach
    // 3.
    if (end + step > max_bytes) break;
    end += step;
  }
  return text.substr(0, end);
}

}  // namespace console
