#pragma once

// Conversions at the edges of the runtime. Inside, every text is ISO 8859-1,
// one byte a character; displays, files and the console speak UTF-8. Convert
// once, where the text crosses the edge, with these functions.
//
// UTF-8 to Latin-1 never drops anything silently: a character that Latin-1
// cannot hold (above U+00FF) and every ill-formed part of the input become one
// '?' each, counted in `replaced`; characters that do not fit in the room
// given are counted in `cut`. Latin-1 to UTF-8 is lossless. Pure functions,
// any thread.

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/base/Export.h"

namespace runtime {

inline constexpr char kReplacementChar = '?';

struct TAVRT_API Latin1Result {
  std::string text;
  // '?' written for an ill-formed sequence or a character above U+00FF, among
  // the characters taken into `text`.
  std::size_t replaced = 0;
  // Characters (an ill-formed sequence counting as one) left out because
  // `text` had reached max_bytes.
  std::size_t cut = 0;
};

// Decodes `utf8` into at most `max_bytes` Latin-1 bytes. Ill-formed input is
// replaced by maximal subparts, as the decoder (Utf8.h) takes them: a lead
// byte that starts a valid sequence together with the continuation bytes that
// still fit it counts as one, every other stray byte as one. So "\xE2\x82"
// (truncated) gives one '?', "\xC0\xAF" (overlong) two, "\xED\xA0\x80"
// (a surrogate) three, "\xF4\x90\x80\x80" (above U+10FFFF) four.
TAVRT_API Latin1Result Utf8ToLatin1(std::string_view utf8, std::size_t max_bytes = std::string_view::npos);

// Every byte becomes its character U+0000..U+00FF, encoded in UTF-8.
TAVRT_API std::string Latin1ToUtf8(std::string_view latin1);

// Whether a character (or every character of a text) has a Latin-1 byte. A
// display refuses other characters at the keyboard instead of storing '?'.
constexpr bool IsLatin1Representable(char32_t c) { return c <= 0xFF; }
TAVRT_API bool IsLatin1Representable(std::u32string_view text);

}  // namespace runtime
