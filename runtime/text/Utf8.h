#pragma once

// The UTF-8 decoder of the runtime, the one that every edge uses: the
// conversion to ISO 8859-1 (Latin1.h) and the console's checks of the text a
// person types or a file holds are built on it, so that they agree on what is
// well-formed and on where an ill-formed part ends. Pure, any thread.

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/base/Export.h"

namespace runtime {

// One step of decoding at the start of a text: a well-formed character, or
// an ill-formed part taken as the Unicode standard recommends (maximal
// subparts): a lead byte that starts a valid sequence, together with the
// continuation bytes that still fit it, is one part; every other stray byte
// is one part. Overlong forms, surrogates and values above U+10FFFF are
// ill-formed.
struct TAVRT_API Utf8Step {
  char32_t code_point = 0;  // the character, when well_formed
  std::size_t length = 1;   // bytes taken, at least 1
  bool well_formed = false;
};

// The step at the start of `text`, which must not be empty.
TAVRT_API Utf8Step DecodeUtf8(std::string_view text);

// `code_point` (at most U+10FFFF) in UTF-8, after what `out` holds.
TAVRT_API void AppendUtf8(char32_t code_point, std::string& out);

// UTF-8 to UTF-16 and back, as wide APIs (ODBC's, Windows') take texts: an
// ill-formed part of the UTF-8, or a lone surrogate of the UTF-16, becomes
// U+FFFD.
TAVRT_API std::u16string Utf8ToUtf16(std::string_view utf8);
TAVRT_API std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace runtime
