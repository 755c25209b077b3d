#include "display/console/Utf8.h"

namespace console {
namespace {

// Length of the well-formed sequence at the start of `text`, or 0 when it
// starts with an ill-formed part, whose length goes to `bad`.
std::size_t SequenceAt(std::string_view text, std::size_t& bad) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    bad = 1;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const bool fits = i < text.size() && byte(i) >= (i == 1 ? low : 0x80) &&
                      byte(i) <= (i == 1 ? high : 0xBF);
    if (!fits) {
      bad = i;  // the lead byte and the continuation bytes that fitted
      return 0;
    }
  }
  return length;
}

}  // namespace

std::size_t CountIllFormedUtf8(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    std::size_t bad = 0;
    const std::size_t length = SequenceAt(text, bad);
    if (length == 0) {
      ++count;
      text.remove_prefix(bad);
    } else {
      text.remove_prefix(length);
    }
  }
  return count;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t bad = 0;
    const std::size_t length = SequenceAt(text, bad);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      text.remove_prefix(bad);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t bad = 0;
    const std::size_t length = SequenceAt(text.substr(end), bad);
    const std::size_t step = length == 0 ? bad : length;
    if (end + step > max_bytes) break;
    end += step;
  }
  return text.substr(0, end);
}

}  // namespace console
